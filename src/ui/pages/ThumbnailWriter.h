#pragma once

#include "composer/RenderOptions.h"
#include "library/WorkerThreads.h"

#include <QObject>
#include <QString>

#include <optional>

namespace skyloom {

// Writes the background thumbnail on a worker, so that the window never decodes a large
// background image itself. A request made while another is written waits, and only the latest
// such request is written after it. Destroying the writer does not wait for the worker, which
// finishes its thumbnail on its own.
class ThumbnailWriter final : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailWriter(QObject* parent = nullptr);
    ~ThumbnailWriter() override;

    void Write(const BackgroundSettings& settings, const QString& path);
    // A thumbnail is being written, or waits to be.
    bool Busy() const { return m_writing || m_next.has_value(); }

signals:
    // On the main thread, once the thumbnail of the latest request is in its file (or could not
    // be written, which leaves no file).
    void written(const QString& path);

private:
    struct Request {
        BackgroundSettings settings;
        QString path;
    };
    void Start(Request request);
    void Done(const QString& path);

    std::shared_ptr<ResultChannel> m_channel = ResultChannel::Open();
    bool m_writing = false;
    std::optional<Request> m_next;
};

} // namespace skyloom
