// The main window minimized from its title bar with a real X11 system tray (trayer) under
// Xvfb: with "Minimize to System Tray" it goes into the tray as the Minimize button takes it,
// and the tray's Restore brings it back; without the option it stays on the taskbar.

#include "SkipStartupWizard.h"
#include "TestMain.h"
#include "app/CPSMainDialog.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>

using namespace skyloom;

class TestMainWindowTray : public QObject {
    Q_OBJECT

    QProcess m_trayer;

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("trayer").isEmpty())
            QSKIP("trayer is missing: install the Debian package trayer (scripts/deps.sh does)");
        m_trayer.start("trayer", {"--expand", "false", "--widthtype", "request"});
        QVERIFY(m_trayer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
    }

    void cleanupTestCase() {
        m_trayer.terminate();
        m_trayer.waitForFinished(5000);
    }

    void titleBarMinimize_data() {
        QTest::addColumn<int>("toTray");
        QTest::newRow("to the tray") << 1;
        QTest::newRow("option off: the taskbar") << 0;
    }

    void titleBarMinimize() {
        QFETCH(int, toTray);
        test::SkipStartupWizard skip;
        CPSMainDialog window;
        window.Settings().m_bMinimizeToTray = toTray;
        window.Settings().m_bAlwaysShowTrayIcon = 0;
        window.Tray().Hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.Tray().Available());
        // What the window manager's minimize box ends in: the window's state changes.
        window.setWindowState(Qt::WindowMinimized);
        if (toTray) {
            QTRY_VERIFY(!window.isVisible());
            QVERIFY(window.Tray().IsShown());
            window.Tray().Action(CTrayIcon::Command::Restore)->trigger();
            QVERIFY(window.isVisible());
            QVERIFY(!window.isMinimized());
            QVERIFY(!window.Tray().IsShown());
        } else {
            QTest::qWait(100);
            QVERIFY(window.isVisible());
            QVERIFY(window.isMinimized());
            QVERIFY(!window.Tray().IsShown());
        }
    }
};

SKYLOOM_TEST_MAIN(TestMainWindowTray, QApplication)
#include "tst_main_window_tray.moc"
