/*
 * Each Start gives its search a new shared proceed flag and keeps it in m_proceed. The worker
 * posts its progress and result through m_channel, and each posted call acts only while its flag
 * is still m_proceed, so output from a replaced search is dropped. Cancel sets the current flag to
 * 0, and the walk reads it through the pointer it was given.
 */
#include "FolderSearchJob.h"

namespace skyloom {

FolderSearchJob::FolderSearchJob(QObject* parent) : QObject(parent) {}

FolderSearchJob::~FolderSearchJob() {
    Cancel();
    m_channel->Close();
}

void FolderSearchJob::Start(const QString& folder, FolderSearchDepth depth) {
    Cancel();
    auto proceed = std::make_shared<std::atomic<int>>(1);
    m_proceed = proceed;
    m_running = true;
    // The worker holds its own shared reference to the channel, so the channel stays alive after
    // the job is destroyed.
    const auto channel = m_channel;
    const WorkerThread worker = WorkerThread::Start(
        "searching for photo folders",
        [this, channel, proceed, folder, depth] {
            const auto report = [this, channel, proceed](const FolderSearchProgress& p) {
                channel->Post([this, proceed, p] {
                    if (proceed == m_proceed)
                        emit progress(p);
                });
            };
            FolderSearchResult result = SearchPhotoFolders(folder, depth, proceed.get(), report);
            channel->Post([this, proceed, result = std::move(result)] {
                if (proceed != m_proceed)
                    return; // a later search took its place
                m_running = false;
                emit finished(result);
            });
        },
        WorkerIo::WalksFolders);
    if (!worker.Started()) {
        // The search ends as a cancelled one would, having found nothing.
        m_channel->Post([this, proceed] {
            if (proceed != m_proceed)
                return;
            m_running = false;
            emit finished(FolderSearchResult{});
        });
    }
}

void FolderSearchJob::Cancel() {
    if (m_proceed)
        m_proceed->store(0);
}

} // namespace skyloom
