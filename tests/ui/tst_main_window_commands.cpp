// The main window's command row driven through its objectNames: the buttons, Apply and the
// pending changes, the exit question and its check box, minimizing, help and the page bar.

#include "Screenshots.h"
#include "TestMain.h"
#include "app/AutoStart.h"
#include "app/CPSMainDialog.h"
#include "engine/CSlideshowEngine.h"
#include "library/MessageReporter.h"
#include "ui/pages/CPPDLGOptions.h"
#include "ui/pages/CPPDLGShortcuts.h"
#include "ui/pages/CXDesktopST.h"
#include "ui/widgets/ExtMessageBox.h"
#include "ui/widgets/WebLinks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

using namespace skyloom;

class TestMainWindowCommands : public QObject {
    Q_OBJECT

    static QPushButton* Button(CPSMainDialog& window, const char* name) {
        // Returns null when no QPushButton has the name. buttonsInTheirOrder checks for that
        // before using the pointer.
        return window.findChild<QPushButton*>(name);
    }

    static CAppSettings Stored(CPSMainDialog& window) {
        // Reads the settings file afresh from the window's path, so tests see what was saved
        // rather than the window's in-memory values. The Load result is not checked.
        CAppSettings stored;
        stored.SetSettingsPath(window.Settings().GetSettingsPath());
        stored.Load();
        return stored;
    }

private slots:
    void buttonsInTheirOrder() {
        CPSMainDialog window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList names{"pauseButton", "minimizeButton", "applyButton",
                                "aboutButton", "helpButton",     "exitButton"};
        const QStringList captions{"Pause", "Minimize", "Apply", "About", "Help", "Exit"};
        // Starting at -1 lets the first button sit at any x of 0 or more. Each later button must
        // then lie strictly to the right of the one before.
        int x = -1;
        for (int i = 0; i < names.size(); ++i) {
            QPushButton* button = Button(window, qPrintable(names[i]));
            QVERIFY2(button, qPrintable(names[i]));
            QCOMPARE(button->text(), captions[i]);
            QCOMPARE(button->accessibleName(), captions[i]);
            QVERIFY(button->x() > x); // left to right
            x = button->x();
        }
        // Apply is disabled while nothing is pending.
        QVERIFY(!Button(window, "applyButton")->isEnabled());
        // The page bar: an icon for every page, and the entries of the missing system menu.
        auto* bar = window.findChild<QListWidget*>("pageBar");
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY(!bar->item(i)->icon().isNull());
        auto* menu = window.findChild<QMenu*>("pageBarMenu");
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << action->text();
        QCOMPARE(entries, QStringList({"QuickStart Wizard", "About Skyloom..."}));
    }

    void applyTakesThePendingChanges() {
        CPSMainDialog window;
        window.show();
        QPushButton* apply = Button(window, "applyButton");
        window.MarkChanged(0x10); // not a change bit: nothing to apply
        QVERIFY(!apply->isEnabled());
        // The value is set before the change is marked, so Apply has a new value to save.
        window.Settings().m_nIntervalMinutes = 7;
        window.MarkChanged(PendingChange::Interval);
        QVERIFY(apply->isEnabled());
        // Apply saves, then disables itself until the next change.
        QTest::mouseClick(apply, Qt::LeftButton);
        QVERIFY(!apply->isEnabled());
        QCOMPARE(Stored(window).m_nIntervalMinutes, 7); // saved on Apply
    }

    void progressBarAtRestIsNoBusyBar() {
        // A busy bar (range 0..0) animates, and so costs CPU, for as long as it is shown.
        CPSMainDialog window;
        auto* progress = window.findChild<QProgressBar*>("progress");
        // The engine's signal is emitted directly, without running a build.
        emit window.Engine().progressChanged(3, 10);
        QCOMPARE(progress->value(), 3);
        // After (0, 0), the bar gets a non-empty range and value 0.
        emit window.Engine().progressChanged(0, 0); // a build has ended
        QVERIFY(progress->maximum() > progress->minimum());
        QCOMPARE(progress->value(), 0);
    }

    void pauseButtonFollowsTheSlideshow() {
        CPSMainDialog window;
        QPushButton* pause = Button(window, "pauseButton");
        // Pause and Resume come from the engine, not the button. Both the button text and the tray
        // action follow.
        window.Engine().Pause();
        QCOMPARE(pause->text(), "Resume");
        QVERIFY(window.Tray().Action(CTrayIcon::Command::Pause)->isChecked());
        window.Engine().Resume();
        QCOMPARE(pause->text(), "Pause");
        QVERIFY(!window.Tray().Action(CTrayIcon::Command::Pause)->isChecked());
    }

    void exitQuestion_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("exits");
        QTest::addColumn<int>("confirmAfter");
        // Ticking the box turns the question off even when the answer is No, so the stored flag
        // becomes 0. Yes exits and leaves it at 1.
        QTest::newRow("no") << MessageResult::No << false << false << 1;
        QTest::newRow("no, ticked") << MessageResult::No << true << false << 0;
        QTest::newRow("yes") << MessageResult::Yes << false << true << 1;
    }

    void exitQuestion() {
        QFETCH(int, button);
        QFETCH(bool, tick);
        QFETCH(bool, exits);
        QFETCH(int, confirmAfter);
        CPSMainDialog window;
        // Saved so the stored flag starts at 1 in every row. With minimizing off, the close goes
        // to the question.
        window.Settings().m_bConfirmExit = 1;
        window.Settings().m_bMinimizeOnClose = 0;
        window.Settings().Save();
        window.show();
        QString asked;
        CExtMessageBox::AnswerNext([&](CExtMessageBox& box) {
            // Joins the box title and its message line so one comparison checks both.
            asked = box.windowTitle() + "|" + box.ClipboardText().section("\r\n", 3, 3);
            if (tick)
                box.CheckBox()->setChecked(true);
            box.Button(button)->click();
        });
        QTest::mouseClick(Button(window, "exitButton"), Qt::LeftButton);
        QCOMPARE(asked, "Skyloom - Desktop Wallpaper Changer|Are you sure you want to exit?");
        QCOMPARE(window.IsClosing(), exits);
        QCOMPARE(window.isVisible(), !exits);
        QCOMPARE(Stored(window).m_bConfirmExit, confirmAfter);
        if (!exits) {
            // Asked again unless the check box turned the question off.
            bool askedAgain = false;
            CExtMessageBox::AnswerNext([&](CExtMessageBox& box) {
                askedAgain = true;
                box.Button(MessageResult::No)->click();
            });
            QTest::mouseClick(Button(window, "exitButton"), Qt::LeftButton);
            QCOMPARE(askedAgain, !tick);
            // When the question was turned off, no box appeared and the answerer is still
            // registered. Taking it keeps it from answering a box in a later test.
            CExtMessageBox::TakeAnswerer(); // an answerer left unused
        }
    }

    void closeBoxMinimizesWhenAsked() {
        CPSMainDialog window;
        window.Settings().m_bMinimizeOnClose = 1;
        window.Settings().m_bMinimizeToTray = 1; // no tray offscreen: the taskbar keeps it
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With minimize-on-close set, closing minimizes the window and does not start the
        // shutdown.
        window.close();
        QVERIFY(!window.IsClosing());
        QVERIFY(window.isMinimized());
        // The window is enlarged first so that the size reset by RestoreWindow can be seen.
        window.resize(800, 600);
        window.RestoreWindow();
        QVERIFY(!window.isMinimized());
        QCOMPARE(window.size(), QSize(639, 441)); // restore resets the size
        QTest::keyClick(&window, Qt::Key_Escape); // Escape does not end the program
        QVERIFY(!window.IsClosing());
    }

    void titleBarMinimizeWithoutATray_data() {
        QTest::addColumn<int>("toTray");
        QTest::newRow("to the taskbar") << 0;
        QTest::newRow("to a tray the session lacks") << 1;
    }

    void titleBarMinimizeWithoutATray() {
        // The window manager's minimize reaches the window as a state change; without a tray
        // (offscreen has none) the window stays on the taskbar, never hidden beyond reach.
        // tst_x11_tray minimizes it into a real tray.
        QFETCH(int, toTray);
        CPSMainDialog window;
        window.Settings().m_bMinimizeToTray = toTray;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowMinimized);
        // Gives the state change 50 ms to reach the window's handling before checking.
        QTest::qWait(50);
        QVERIFY(window.isMinimized());
        QVERIFY(window.isVisible());
    }

    void secondStartKeepsTheSize() {
        CPSMainDialog window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(800, 600);
        window.showMinimized();
        // An empty string still brings the window back, and unlike RestoreWindow it keeps the
        // 800x600 size.
        window.ShowFromRemote(QString());
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QCOMPARE(window.size(), QSize(800, 600));
    }

    void statusIsPaintedAtOnce() {
        // "Shutting down..." and its like come just before work that holds the event loop.
        struct PaintedText final : QObject {
            QStringList texts;
            // Records the text of every paint of the watched label, repeats included.
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Paint)
                    texts << static_cast<QLabel*>(watched)->text();
                return false;
            }
        } painted;
        CPSMainDialog window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The filter is installed after exposure, so only paints from SetStatus onward are
        // recorded.
        window.findChild<QLabel*>("status")->installEventFilter(&painted);
        window.SetStatus(QStringLiteral("Shutting down..."));
        // Checked at once, with no event loop run: SetStatus must have painted before it returned.
        QVERIFY2(painted.texts.contains("Shutting down..."), qPrintable(painted.texts.join('|')));
    }

    void optionsCombosAfterTheShortcutDialogDeletedACategory() {
        // Family is the AutoQueue and the new-shortcut category; the Shortcut dialog's Manage
        // Categories deletes it, and the dialog is then cancelled.
        {
            // The first window saves category 4 into the shared settings file. Its scope ends
            // before the second window loads that file.
            CPSMainDialog first;
            first.Settings().m_nAutoQueueCategoryId = 4;
            first.Settings().m_nDefaultCategoryId = 4;
            first.Settings().Save();
        }
        CPSMainDialog window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* bar = window.findChild<QListWidget*>("pageBar");
        auto* autoQueue = window.OptionsPage().findChild<QComboBox*>("autoQueueCategoryCombo");
        auto* defaults = window.OptionsPage().findChild<QComboBox*>("defaultCategoryCombo");
        bar->setCurrentRow(3);
        QCOMPARE(autoQueue->currentText(), "Family");
        QCOMPARE(defaults->currentText(), "Family");
        bar->setCurrentRow(0);

        // NewShortcut opens a modal dialog and blocks, so the test's steps run from a zero timer
        // inside that dialog's event loop.
        QTimer::singleShot(0, &window, [] {
            auto* shortcut = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(shortcut);
            // Queued before manageCategoriesButton is clicked: the click opens another modal
            // dialog and blocks, and this timer then runs inside it, deleting Family and closing
            // it before Cancel.
            QTimer::singleShot(0, shortcut, [] {
                auto* categories = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(categories);
                auto* list = categories->findChild<QListWidget*>("categoryList");
                list->setCurrentItem(list->findItems("Family", Qt::MatchExactly).value(0));
                categories->findChild<QPushButton*>("deleteButton")->click();
                categories->findChild<QPushButton*>("closeButton")->click();
            });
            shortcut->findChild<QAbstractButton*>("manageCategoriesButton")->click();
            shortcut->findChild<QPushButton*>("cancelButton")->click();
        });
        window.ShortcutsPage().NewShortcut();
        QVERIFY(window.ShortcutsPage().findChild<QComboBox*>("categoryCombo")->findText("Family") <
                0);
        // The file already holds -1 for AutoQueue before the Options page is shown again.
        QCOMPARE(Stored(window).m_nAutoQueueCategoryId, -1); // before the page is shown
        bar->setCurrentRow(3);
        QCOMPARE(autoQueue->findText("Family"), -1);
        QCOMPARE(defaults->findText("Family"), -1);
        // With Family gone, the AutoQueue combo shows "All".
        QCOMPARE(autoQueue->currentText(), "All");
    }

    void sessionEndAsksNothing_data() {
        QTest::addColumn<bool>("questionOpen");
        QTest::newRow("window shown") << false;
        QTest::newRow("exit question open") << true;
    }

    void sessionEndAsksNothing() {
        // At log-out the session manager's "die" reaches the program as a quit event. Neither
        // the close box's minimizing nor the exit question may stand in its way.
        QFETCH(bool, questionOpen);
        // The window's filter sees the quit event first; this one keeps it from then ending
        // the test program's event loops for good.
        struct SwallowQuit final : QObject {
            bool eventFilter(QObject*, QEvent* event) override {
                return event->type() == QEvent::Quit;
            }
        } swallow;
        // Installed before the window exists, so it stays in place for every Quit sent below.
        qApp->installEventFilter(&swallow);
        CPSMainDialog window;
        // Confirm and minimize are both on, so this test also shows that neither stands in the way
        // of a quit.
        window.Settings().m_bConfirmExit = 1;
        window.Settings().m_bMinimizeOnClose = 1;
        window.Settings().Save();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto die = [] {
            QEvent quit(QEvent::Quit);
            // sendEvent delivers the Quit synchronously, before die returns.
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        };
        if (questionOpen) {
            bool asked = false;
            CExtMessageBox::AnswerNext([&](CExtMessageBox& box) {
                asked = true;
                // Shown for real, in its own event loop, when the session ends.
                QTimer::singleShot(0, die);
                // exec runs the box in its own loop; the zero timer fires inside it and sends the
                // quit while the box is open.
                box.exec();
            });
            // Triggers the tray's Exit in the same thread, which opens the question handled above.
            QMetaObject::invokeMethod(window.Tray().Action(CTrayIcon::Command::Exit),
                                      &QAction::trigger);
            QVERIFY(asked);
        } else {
            die();
        }
        QVERIFY(window.IsClosing());
        QVERIFY(!window.isVisible());
        QVERIFY(!window.isMinimized());
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName())); // the box too
        // The quit saves no answer, so the stored confirm flag keeps its 1.
        QCOMPARE(Stored(window).m_bConfirmExit, 1);
    }

    void applyWaitsWhileTheShortcutsPageIsBusy_data() {
        QTest::addColumn<unsigned>("change");
        QTest::addColumn<bool>("enabled");
        // With the Shortcuts page busy, only an interval change enables Apply; photo options and
        // background changes do not.
        QTest::newRow("interval") << PendingChange::Interval << true;
        QTest::newRow("photo options") << PendingChange::PhotoOptions << false;
        QTest::newRow("background") << PendingChange::Background << false;
    }
    void applyWaitsWhileTheShortcutsPageIsBusy() {
        QFETCH(unsigned, change);
        CPSMainDialog window;
        auto* apply = window.findChild<QPushButton*>("applyButton");
        window.ShortcutsPage().SetBusy(true);
        window.MarkChanged(change, 0);
        QTEST(apply->isEnabled(), "enabled");
    }

    void autoStartFollowsItsOption() {
        CPSMainDialog window;
        auto* check = window.OptionsPage().findChild<QCheckBox*>("autoStartCheck");
        QVERIFY(check);
        for (bool on : {false, true, false}) {
            // Each pass first sets the opposite state, so the click always toggles to on. Both the
            // entry file and the stored flag must follow.
            check->setChecked(!on);
            check->click();
            QCOMPARE(QFile::exists(AutoStartEntryPath()), on);
            QCOMPARE(Stored(window).m_bAutoStart, int(on));
        }
    }

    void screenshots_data() { test::AddScreenshotRows(); }

    void screenshots() {
        // Saved under the build folder's artwork/ to be looked at: the window, and the tray
        // menu as it is while paused with AutoQueue off.
        QFETCH(bool, dark);
        QFETCH(qreal, ratio);
        test::UsePalette(dark);
        CPSMainDialog window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Engine().Pause();
        for (QWidget* widget :
             {static_cast<QWidget*>(&window), static_cast<QWidget*>(window.Tray().Menu())}) {
            widget->ensurePolished();
            widget->adjustSize();
            if (widget == &window)
                window.resize(639, 441);
            QVERIFY(test::SaveScreenshot(*widget, widget == &window ? "main-window" : "tray-menu",
                                         dark, ratio));
        }
        // Every page fits the window at its smallest size.
        auto* bar = window.findChild<QListWidget*>("pageBar");
        // Indexed by row, one name for each of the four pages.
        const char* const names[] = {"shortcuts", "wallpaper", "background", "options"};
        for (int row = 0; row < bar->count(); ++row) {
            bar->setCurrentRow(row);
            window.resize(639, 441);
            QTest::qWait(10);
            // The look pages' previews are composed before the window is saved.
            if (auto* preview = window.findChild<QScrollArea*>(QString("pageScroll%1").arg(row))
                                    ->findChild<CXDesktopST*>())
                QTRY_VERIFY(preview->IsCurrent());
            auto* scroll = window.findChild<QScrollArea*>(QString("pageScroll%1").arg(row));
            // Taken only for the failure message, which reports the needed size against the
            // viewport.
            const QSize needed = scroll->widget()->minimumSizeHint();
            QVERIFY2(!scroll->horizontalScrollBar()->isVisible() &&
                         !scroll->verticalScrollBar()->isVisible(),
                     qPrintable(QString("%1 needs %2x%3 in %4x%5")
                                    .arg(names[row])
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(scroll->viewport()->width())
                                    .arg(scroll->viewport()->height())));
            QVERIFY(
                test::SaveScreenshot(window, QString("main-window-") + names[row], dark, ratio));
        }
        // Puts the light palette back for the tests that follow.
        test::UsePalette(false);
    }

    void helpOpensThePagesTopic() {
        QList<QUrl> opened;
        // The opener collects URLs and reports success instead of opening them.
        WebLinks::SetOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        CPSMainDialog window;
        window.findChild<QListWidget*>("pageBar")->setCurrentRow(2);
        QTest::mouseClick(Button(window, "helpButton"), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        // Page row 2, Background, gives its own topic in the query.
        QCOMPARE(opened[0].query(), "A=Go&S=IDD_PP_SKP_BACKGROUND");
        // The lambda above holds a reference to the local list. Replacing the opener keeps later
        // calls from writing to that list after this function returns.
        WebLinks::SetOpener([](const QUrl&) { return false; });
    }
};

SKYLOOM_TEST_MAIN(TestMainWindowCommands, QApplication)
#include "tst_main_window_commands.moc"
