// The owners of the pages' and tools' workers (a folder search, a photo count, the background
// thumbnail) may go while their worker still runs: the worker finishes alone, and nothing it
// reports reaches the owner that is gone.

#include "TestFiles.h"
#include "TestMain.h"
#include "library/WorkerThreads.h"
#include "ui/pages/BackgroundCount.h"
#include "ui/pages/ThumbnailWriter.h"
#include "ui/tools/FolderSearchJob.h"

#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

using namespace skyloom;

class TestWorkerOwners : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        for (const char* file : {"photos/a.jpg", "photos/b.png", "photos/deeper/c.jpg"})
            QVERIFY(test::WriteFile(m_dir.filePath(file)));
    }

    void anOwnerGoesBeforeItsWorker_data() {
        QTest::addColumn<QString>("work");
        QTest::newRow("a folder search") << "search";
        QTest::newRow("a photo count") << "count";
        QTest::newRow("the background thumbnail") << "thumbnail";
    }

    void anOwnerGoesBeforeItsWorker() {
        QFETCH(QString, work);
        const QString thumbnail = m_dir.filePath(work + "-thumbnail.png");
        std::atomic<bool> release{false};
        HoldWorkers(&release);
        bool reported = false;
        {
            // The owner starts its work, which waits; the owner goes.
            if (work == "search") {
                FolderSearchJob search;
                connect(&search, &FolderSearchJob::finished, this, [&] { reported = true; });
                search.Start(m_dir.filePath("photos"), FolderSearchDepth::WholeTree);
            } else if (work == "count") {
                BackgroundCount count;
                count.Start({{m_dir.filePath("photos")}},
                            [&](std::vector<int>) { reported = true; });
            } else {
                ThumbnailWriter writer;
                connect(&writer, &ThumbnailWriter::written, this, [&] { reported = true; });
                BackgroundSettings white;
                white.solidColor = 0xFFFFFF;
                writer.Write(white, thumbnail);
            }
        }
        release = true;
        QVERIFY(WaitForWorkers(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
        HoldWorkers(nullptr);
        QCoreApplication::processEvents();
        QVERIFY(!reported);
        // The thumbnail is written all the same: its worker finished alone.
        if (work == "thumbnail")
            QCOMPARE(QImage(thumbnail).size(), QSize(200, 100));
    }
};

SKYLOOM_TEST_MAIN(TestWorkerOwners, QCoreApplication)
#include "tst_worker_owners.moc"
