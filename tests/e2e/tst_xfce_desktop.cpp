// Skyloom's XFCE backend against XFCE's own desktop: xfdesktop drawing the backdrop that xfconf
// names, on a private X server and session bus, read back with xwd. `skyloom --compose ...
// --apply` shows the composed picture, the next run's wallpaper replaces it, and a clear leaves
// the plain backdrop colour.

#include "ShownPicture.h"
#include "TestImages.h"
#include "TestMain.h"
#include "TestProcess.h"
#include "platform/commands/CommandWallpapers.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

using namespace skyloom;

namespace {

// xfdesktop decodes the JPEG with gdk-pixbuf: a step or two from Qt's decoding of the same file.
constexpr int kBound = 6;
constexpr int kShowMs = 15000 * test::kSlow;

QString XfconfQuery(const QStringList& arguments) {
    QProcess query;
    query.start("xfconf-query", QStringList{"-c", "xfce4-desktop"} + arguments);
    query.waitForFinished(10000);
    return QString::fromUtf8(query.readAllStandardOutput());
}

} // namespace

class TestXfceDesktop : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_home;
    QProcess m_xfdesktop;

    QImage Screen() { return test::ScreenPicture(m_dir.path()); }

    int Skyloom(const QStringList& arguments, QString* err) {
        QProcessEnvironment env = test::UserEnvironment(m_home.path());
        env.insert("XDG_CURRENT_DESKTOP", "XFCE");
        env.insert("XDG_SESSION_TYPE", "x11");
        env.remove("SKYLOOM_SET_WALLPAPER_COMMAND");
        env.remove("WAYLAND_DISPLAY");
        QProcess skyloom;
        skyloom.setProcessEnvironment(env);
        skyloom.start(SKYLOOM_BINARY, arguments);
        if (!skyloom.waitForFinished(60000 * test::kSlow))
            return -1;
        *err = QString::fromUtf8(skyloom.readAllStandardError());
        return skyloom.exitStatus() == QProcess::NormalExit ? skyloom.exitCode() : -1;
    }

private slots:
    void initTestCase() {
        QStringList missing;
        for (const char* tool : {"xfdesktop", "xfconf-query", "xwd", "convert"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                missing << tool;
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing.join(", ") +
                             " not installed (Debian packages xfdesktop4, xfconf, x11-apps and "
                             "imagemagick; scripts/deps.sh installs them)"));
        // No desktop icons over the backdrop. xfconfd starts on the session bus at the first
        // question.
        XfconfQuery({"-p", "/desktop-icons/style", "-n", "-t", "int", "-s", "0"});
        m_xfdesktop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_xfdesktop.setStandardOutputFile(QProcess::nullDevice());
        m_xfdesktop.start("xfdesktop", {"--disable-wm-check"});
        QVERIFY(m_xfdesktop.waitForStarted(10000));
        // xfdesktop names its backdrops in xfconf once it has drawn them.
        QElapsedTimer timer;
        timer.start();
        while (!XfconfQuery({"-l"}).contains("/last-image") && timer.elapsed() < 20000)
            QTest::qWait(100);
        QVERIFY2(XfconfQuery({"-l"}).contains("/last-image"), qPrintable(XfconfQuery({"-l"})));
    }

    void cleanupTestCase() {
        m_xfdesktop.terminate();
        if (!m_xfdesktop.waitForFinished(5000))
            m_xfdesktop.kill();
    }

    void composedWallpaperIsShownReplacedAndCleared() {
        QVERIFY(test::Quadrants(400, 300).save(m_dir.filePath("photo.png")));
        const QString wallpaper = m_dir.filePath("wallpaper.jpg");
        QString err;
        QCOMPARE(
            Skyloom({"--compose", m_dir.filePath("photo.png"), "--output", wallpaper, "--apply"},
                    &err),
            0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        const QImage composed(wallpaper);
        QCOMPARE(composed.size(), QSize(1280, 1024));
        QImage shown;
        int difference =
            test::WaitToShow([this] { return Screen(); }, composed, kBound, kShowMs, &shown);
        test::SaveDesktopShot(shown, "xfce-composed");
        QVERIFY2(difference <= kBound, qPrintable(QString::number(difference)));

        // A later run of Skyloom, with its wallpaper under the same name, is shown too.
        QImage other(1280, 1024, QImage::Format_RGB32);
        other.fill(0xFF2468ACu);
        QVERIFY(other.save(m_dir.filePath("other.png")));
        QCOMPARE(
            Skyloom({"--compose", m_dir.filePath("other.png"), "--output", wallpaper, "--apply"},
                    &err),
            0);
        difference = test::WaitToShow([this] { return Screen(); }, QImage(wallpaper), kBound,
                                      kShowMs, &shown);
        QVERIFY2(difference <= kBound, qPrintable(QString::number(difference)));

        // Cleared: no picture, the backdrop's plain colour from corner to corner.
        platform::XfceWallpaper xfce;
        QString error;
        QVERIFY2(xfce.Clear(&error), qPrintable(error));
        QElapsedTimer timer;
        timer.start();
        do {
            QTest::qWait(100);
            shown = Screen();
        } while (shown.pixel(640, 512) != shown.pixel(0, 0) && timer.elapsed() < kShowMs);
        test::SaveDesktopShot(shown, "xfce-cleared");
        QCOMPARE(shown.pixel(640, 512), shown.pixel(0, 0));
        QCOMPARE(shown.pixel(1279, 1023), shown.pixel(0, 0));
    }
};

SKYLOOM_TEST_MAIN(TestXfceDesktop, QCoreApplication)
#include "tst_xfce_desktop.moc"
