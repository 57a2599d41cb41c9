#pragma once

#include "library/WorkerThreads.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace skyloom {

// Counts the photos of folders on a worker at the lowest priority, one folder after the
// other, and hands the counts to the main thread when all are done. The window stays
// responsive however big the folders are. When no worker can be started the folders are
// counted on the calling thread. Destroying it cancels the count without waiting; the worker
// stops on its own and reports nothing afterwards.
class BackgroundCount final : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString folder;
        bool jpeg = true, bmp = true, png = true, tiff = true, recursive = true;
    };

    explicit BackgroundCount(QObject* parent = nullptr);
    ~BackgroundCount() override;

    bool Running() const { return m_running; }
    // Starts counting; done gets one count per request, in order, on the main thread. Not
    // called when the count is cancelled.
    void Start(std::vector<Request> requests, std::function<void(std::vector<int>)> done);
    void Cancel();

signals:
    // After each folder, on the main thread.
    void progress(int done, int total);

private:
    std::shared_ptr<ResultChannel> m_channel = ResultChannel::Open();
    std::shared_ptr<std::atomic<int>> m_proceed;
    bool m_running = false;
};

} // namespace skyloom
