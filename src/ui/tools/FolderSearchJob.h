#pragma once

#include "library/PhotoFolderSearch.h"
#include "library/WorkerThreads.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace skyloom {

// Runs a photo-folder search on a worker at the lowest priority and reports back on the main
// thread: its progress a few times a second, then its result. Cancel asks the walk to stop;
// the result (not completed) still arrives, within moments. When no worker can be started the
// result (not completed) comes at once. Destroying the job cancels it without waiting; the walk
// stops on its own, and nothing it finds afterwards is reported.
class FolderSearchJob final : public QObject {
    Q_OBJECT
public:
    explicit FolderSearchJob(QObject* parent = nullptr);
    ~FolderSearchJob() override;

    void Start(const QString& folder, FolderSearchDepth depth);
    void Cancel();
    bool Running() const { return m_running; }

signals:
    void progress(const skyloom::FolderSearchProgress& progress);
    void finished(const skyloom::FolderSearchResult& result);

private:
    std::shared_ptr<ResultChannel> m_channel = ResultChannel::Open();
    std::shared_ptr<std::atomic<int>> m_proceed;
    bool m_running = false;
};

} // namespace skyloom
