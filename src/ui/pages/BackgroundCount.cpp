#include "BackgroundCount.h"

#include "library/CFolderScanner.h"

namespace skyloom {
namespace {

std::vector<int> Count(const std::vector<BackgroundCount::Request>& requests,
                       const std::atomic<int>& proceed,
                       const std::function<void(int done, int total)>& counted) {
    std::vector<int> counts;
    counts.reserve(requests.size());
    for (const BackgroundCount::Request& r : requests) {
        if (!proceed.load())
            break;
        counts.push_back(CFolderScanner::CountPhotos(r.folder, r.jpeg, r.bmp, r.png, r.tiff,
                                                     r.recursive, &proceed));
        if (counted)
            counted(int(counts.size()), int(requests.size()));
    }
    return counts;
}

} // namespace

BackgroundCount::BackgroundCount(QObject* parent) : QObject(parent) {}

BackgroundCount::~BackgroundCount() {
    Cancel();
    m_channel->Close();
}

void BackgroundCount::Start(std::vector<Request> requests,
                            std::function<void(std::vector<int>)> done) {
    Cancel();
    auto proceed = std::make_shared<std::atomic<int>>(1);
    m_proceed = proceed;
    m_running = true;
    // Runs on the main thread, unless the count was cancelled in the meantime.
    auto finish = [this, proceed, done = std::move(done)](std::vector<int> counts) {
        if (!proceed->load())
            return;
        m_running = false;
        done(std::move(counts));
    };
    const auto count = [this, channel = m_channel, proceed, requests = std::move(requests),
                        finish] {
        std::vector<int> counts = Count(requests, *proceed, [&](int n, int total) {
            channel->Post([this, proceed, n, total] {
                if (proceed->load())
                    emit progress(n, total);
            });
        });
        if (proceed->load())
            channel->Post(
                [finish, counts = std::move(counts)]() mutable { finish(std::move(counts)); });
    };
    // No worker to be had: the folders are counted here, the window waiting for them.
    if (!WorkerThread::Start("counting photos", count, WorkerIo::WalksFolders).Started())
        count();
}

void BackgroundCount::Cancel() {
    if (m_proceed)
        m_proceed->store(0);
    m_running = false;
}

} // namespace skyloom
