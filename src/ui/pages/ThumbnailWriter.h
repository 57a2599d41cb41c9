#pragma once

#include "composer/RenderOptions.h"

#include <QObject>
#include <QString>

#include <optional>
#include <thread>

namespace skyloom {

// Writes the background thumbnail on a worker, so that the window never decodes a large
// background image itself. A request made while another is written waits, and only the latest
// such request is written after it. Destroying the writer waits for the worker.
class ThumbnailWriter final : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailWriter(QObject* parent = nullptr);
    ~ThumbnailWriter() override;

    void Write(const BackgroundSettings& settings, const QString& path);
    // A thumbnail is being written, or waits to be.
    bool Busy() const { return m_thread.joinable() || m_next.has_value(); }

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

    std::thread m_thread;
    std::optional<Request> m_next;
};

} // namespace skyloom
