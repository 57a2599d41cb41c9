#include "BackgroundCount.h"

#include "library/CFolderScanner.h"
#include "library/WorkerThreads.h"

namespace skyloom {

BackgroundCount::BackgroundCount(QObject* parent) : QObject(parent) {}

BackgroundCount::~BackgroundCount() {
    Cancel();
}

void BackgroundCount::Start(std::vector<Request> requests,
                            std::function<void(std::vector<int>)> done) {
    Cancel();
    auto proceed = std::make_shared<std::atomic<int>>(1);
    m_proceed = proceed;
    auto finish = std::make_shared<std::function<void(std::vector<int>)>>(std::move(done));
    auto work = std::make_shared<std::vector<Request>>(std::move(requests));
    m_thread = StartWorkerThread(
        "counting photos",
        [this, proceed, work, finish] {
            const std::vector<Request>& requests = *work;
            std::vector<int> counts;
            counts.reserve(requests.size());
            const int total = int(requests.size());
            for (const Request& r : requests) {
                if (!proceed->load())
                    return;
                counts.push_back(CFolderScanner::CountPhotos(r.folder, r.jpeg, r.bmp, r.png, r.tiff,
                                                             r.recursive, proceed.get()));
                QMetaObject::invokeMethod(
                    this, [this, n = int(counts.size()), total] { emit progress(n, total); },
                    Qt::QueuedConnection);
            }
            if (!proceed->load())
                return;
            // Runs on the main thread, unless the count was cancelled in the meantime.
            QMetaObject::invokeMethod(
                this,
                [this, proceed, finish, counts = std::move(counts)]() mutable {
                    if (!proceed->load())
                        return;
                    if (m_thread.joinable())
                        m_thread.join();
                    (*finish)(std::move(counts));
                },
                Qt::QueuedConnection);
        },
        WorkerIo::WalksFolders);
    if (!m_thread.joinable()) {
        // No worker to be had: the folders are counted here, the window waiting for them.
        std::vector<int> counts;
        for (const Request& r : *work)
            counts.push_back(CFolderScanner::CountPhotos(r.folder, r.jpeg, r.bmp, r.png, r.tiff,
                                                         r.recursive, proceed.get()));
        QMetaObject::invokeMethod(
            this,
            [proceed, finish, counts = std::move(counts)]() mutable {
                if (proceed->load())
                    (*finish)(std::move(counts));
            },
            Qt::QueuedConnection);
    }
}

void BackgroundCount::Cancel() {
    if (m_proceed)
        m_proceed->store(0);
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace skyloom
