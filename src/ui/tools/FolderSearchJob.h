#pragma once

#include "library/PhotoFolderSearch.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

namespace skyloom {

// Runs a photo-folder search on a worker at the lowest priority and reports back on the main
// thread: its progress a few times a second, then its result. Cancel asks the walk to stop;
// the result (not completed) still arrives, within moments. Destroying the job cancels it and
// waits for the worker. When no worker can be started the result (not completed) comes at once.
class FolderSearchJob final : public QObject {
    Q_OBJECT
public:
    explicit FolderSearchJob(QObject* parent = nullptr);
    ~FolderSearchJob() override;

    void Start(const QString& folder, FolderSearchDepth depth);
    void Cancel();
    bool Running() const { return m_thread.joinable(); }

signals:
    void progress(const skyloom::FolderSearchProgress& progress);
    void finished(const skyloom::FolderSearchResult& result);

private:
    void Join();

    std::thread m_thread;
    std::shared_ptr<std::atomic<int>> m_proceed;
};

} // namespace skyloom
