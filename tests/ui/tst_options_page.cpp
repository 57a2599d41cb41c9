// The Options page over a real settings file and library: each check saved at once, the counts
// brought into their limits, AutoQueue's controls following its check, a category that is gone,
// what the window is told, and the page's look.

#include "Screenshots.h"
#include "ShortcutLibraryFixture.h"
#include "TestMain.h"
#include "ui/pages/CPPDLGOptions.h"
#include "ui/pages/OptionsPageHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

using namespace skyloom;

namespace {

// Turns each host notification into a short text and appends it to calls, so a test compares calls
// joined with commas against one expected string. The bool argument formats as a number, so
// turning auto-start off records "autostart 0".
struct RecordingHost final : IOptionsPageHost {
    QStringList calls;
    void AutoStartChanged(bool on) override { calls << QString("autostart %1").arg(on); }
    void TrayIconChanged(bool shown) override { calls << QString("tray %1").arg(shown); }
    void LiveOptionsChanged() override { calls << "live"; }
    void CategoriesChanged() override { calls << "categories"; }
};

} // namespace

// init builds a new library and page for every test function, and cleanup destroys them, so no
// test sees another's settings or notifications.
class TestOptionsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShortcutLibrary> m_library;
    // The page keeps pointers to the library's settings and to m_host, so it must be destroyed
    // before either of them.
    std::unique_ptr<CPPDLGOptions> m_page;
    RecordingHost m_host;

    // The host is attached before Initialize, so the page can report to it while it sets up. Those
    // reports are then cleared, which leaves calls holding only what the test's own actions cause.
    void Open() {
        m_page = std::make_unique<CPPDLGOptions>(&m_library->settings);
        m_page->SetHost(&m_host);
        m_page->Initialize();
        m_page->resize(460, 420);
        m_page->show();
        m_host.calls.clear();
    }
    // Replaces the box's whole text with the given text and presses Return, which is one of the
    // ways the page commits a typed count. A failing QVERIFY here returns from this helper only,
    // and the calling test carries on.
    void Type(const char* spin, const QString& text) {
        auto* box = m_page->findChild<QSpinBox*>(spin);
        QVERIFY(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    void init() {
        m_library = std::make_unique<test::ShortcutLibrary>();
        // Writes the starting settings to the file, so Stored() reads back a known state before
        // the page changes anything.
        m_library->settings.Save();
        Open();
    }
    void cleanup() {
        // The page goes first because it points into the library's settings.
        m_page.reset();
        m_library.reset();
    }

    void checksSaveAtOnce_data() {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("caption");
        // Expected host calls joined with commas. An empty string means the host must hear nothing
        // for that check.
        QTest::addColumn<QString>("told");
        QTest::newRow("auto-start") << "autoStartCheck"
                                    << "Automatically Start at Log In"
                                    << "autostart 0";
        QTest::newRow("tray icon") << "alwaysShowTrayCheck"
                                   << "Always Show SysTray Icon"
                                   << "tray 0";
        QTest::newRow("pause on start-up") << "pauseOnStartupCheck"
                                           << "Pause Slideshow On Startup"
                                           << "live";
        QTest::newRow("confirm delete") << "confirmDeleteCheck"
                                        << "Confirm before Deleting Photo Shortcuts"
                                        << "";
        QTest::newRow("new shortcuts' TIFF") << "tiffCheck"
                                             << "TIFF"
                                             << "";
        QTest::newRow("idle mode") << "idleOnlyCheck"
                                   << "Run Slideshow when Computer is idle"
                                   << "live";
    }

    void checksSaveAtOnce() {
        QFETCH(QString, check);
        QFETCH(QString, caption);
        QFETCH(QString, told);
        auto* box = m_page->findChild<QCheckBox*>(check);
        QVERIFY(box);
        QCOMPARE(box->text(), caption);
        const bool before = box->isChecked();
        // The stored settings are read before and after the click, so the test sees what the click
        // itself wrote to the file.
        const CAppSettings was = m_library->Stored();
        box->click();
        const CAppSettings now = m_library->Stored();
        QCOMPARE(box->isChecked(), !before);
        // Exactly one stored field changed, to the check's new state.
        const auto fields = [](const CAppSettings& s) {
            // The six stored flags the checks write, listed in a fixed order. Only the count of
            // differing entries and their new values matter, not which position changed.
            return QList<int>{s.m_bAutoStart,     s.m_bAlwaysShowTrayIcon, s.m_bPauseOnStartup,
                              s.m_bConfirmDelete, s.m_bDefaultTiff,        s.m_bIdleOnly};
        };
        int changed = 0;
        for (int i = 0; i < fields(was).size(); ++i)
            if (fields(was)[i] != fields(now)[i]) {
                ++changed;
                // A check that started on must store 0 after the click, and one that started off
                // must store 1.
                QCOMPARE(fields(now)[i], int(!before));
            }
        QCOMPARE(changed, 1);
        // The expected text also fixes the starting state. For example, "tray 0" can only match if
        // the tray check starts checked and the click turns it off.
        QCOMPARE(m_host.calls.join(','), told);
    }

    void countsBroughtIntoTheirLimits_data() {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("typed");
        // The value the box ends on. These rows put AutoQueue's count in 1 to 999 and idle seconds
        // in 5 to 60, and keep in-range values as typed: "1500" ends as 999 and "3" ends as 5.
        QTest::addColumn<int>("shown");
        QTest::newRow("AutoQueue 0") << "autoQueueCountSpin"
                                     << "0" << 1;
        QTest::newRow("AutoQueue 1500") << "autoQueueCountSpin"
                                        << "1500" << 999;
        QTest::newRow("AutoQueue 42") << "autoQueueCountSpin"
                                      << "42" << 42;
        QTest::newRow("idle 3") << "idleSecondsSpin"
                                << "3" << 5;
        QTest::newRow("idle 75") << "idleSecondsSpin"
                                 << "75" << 60;
        QTest::newRow("idle 15") << "idleSecondsSpin"
                                 << "15" << 15;
    }

    void countsBroughtIntoTheirLimits() {
        QFETCH(QString, spin);
        QFETCH(QString, typed);
        QFETCH(int, shown);
        // The controls are live only with their checks on.
        m_page->findChild<QCheckBox*>("autoQueueCheck")->setChecked(false);
        // Unchecking first makes the click always end with the check on. Unlike setChecked, click
        // emits clicked, so the page reacts as it would to a user.
        m_page->findChild<QCheckBox*>("autoQueueCheck")->click();
        m_page->findChild<QCheckBox*>("idleOnlyCheck")->setChecked(false);
        m_page->findChild<QCheckBox*>("idleOnlyCheck")->click();
        Type(qPrintable(spin), typed);
        QCOMPARE(m_page->findChild<QSpinBox*>(spin)->value(), shown);
        const CAppSettings stored = m_library->Stored();
        // Each row checks one spin box, so the stored field to compare is picked by the box's
        // name.
        QCOMPARE(spin == "idleSecondsSpin" ? stored.m_nIdleSeconds : stored.m_nAutoQueueCount,
                 shown);
    }

    void countsWrittenWhenSettled() {
        // Typing does not write the settings file at every keystroke: Enter, the focus leaving
        // or a step does.
        m_page->findChild<QCheckBox*>("autoQueueCheck")->setChecked(false);
        m_page->findChild<QCheckBox*>("autoQueueCheck")->click();
        // Focus moves between widgets only inside the active window, and the last step relies on
        // the focus leaving the box.
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        const int before = m_library->Stored().m_nAutoQueueCount;
        auto* box = m_page->findChild<QSpinBox*>("autoQueueCountSpin");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "37");
        QCOMPARE(box->value(), 37);
        // After "37" is typed the box already shows 37, but the file still holds the earlier
        // count.
        QCOMPARE(m_library->Stored().m_nAutoQueueCount, before);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(m_library->Stored().m_nAutoQueueCount, 37);
        QTest::keyClick(box, Qt::Key_Up);
        // One Up step from 37 writes 38 at once, without Return.
        QCOMPARE(m_library->Stored().m_nAutoQueueCount, 38);
        box->selectAll();
        QTest::keyClicks(box, "12");
        m_page->findChild<QCheckBox*>("idleOnlyCheck")->setFocus();
        // Moving the focus to another widget commits "12" without any key.
        QCOMPARE(m_library->Stored().m_nAutoQueueCount, 12);
    }

    void autoQueueControlsFollowTheirCheck() {
        auto* check = m_page->findChild<QCheckBox*>("autoQueueCheck");
        auto* combo = m_page->findChild<QComboBox*>("autoQueueCategoryCombo");
        for (bool on : {true, false}) {
            // Setting the opposite state first makes each click end on the loop's value: the
            // controls are enabled on the first pass and disabled on the second.
            check->setChecked(!on);
            check->click();
            QCOMPARE(combo->isEnabled(), on);
            QCOMPARE(m_page->findChild<QSpinBox*>("autoQueueCountSpin")->isEnabled(), on);
            QCOMPARE(m_library->Stored().m_bAutoQueue, int(on));
        }
        // The category combo's first entry is "All".
        QCOMPARE(combo->itemText(0), "All");
    }

    void categoryThatIsGone() {
        // The AutoQueue category becomes "All", saved; the default category stays unselected
        // with its value kept.
        m_page.reset();
        m_library->settings.m_nAutoQueueCategoryId = 77;
        m_library->settings.m_nDefaultCategoryId = 78;
        m_library->settings.Save();
        Open();
        QCOMPARE(m_page->findChild<QComboBox*>("autoQueueCategoryCombo")->currentText(), "All");
        // -1 is what gets stored once the page has shown "All" for the AutoQueue category.
        QCOMPARE(m_library->Stored().m_nAutoQueueCategoryId, -1);
        QCOMPARE(m_page->findChild<QComboBox*>("defaultCategoryCombo")->currentIndex(), -1);
        // The default category's value stays in the file even though its combo shows nothing.
        QCOMPARE(m_library->Stored().m_nDefaultCategoryId, 78);
    }

    void screenshots_data() { test::AddScreenshotRows(); }

    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(qreal, ratio);
        test::UsePalette(dark);
        // The page is rebuilt after the palette change, so it is created and drawn with that
        // palette.
        m_page.reset();
        Open();
        QVERIFY(test::SaveScreenshot(*m_page, "options-page", dark, ratio));
        // The light palette is restored for the tests that run after this one.
        test::UsePalette(false);
    }
};

SKYLOOM_TEST_MAIN(TestOptionsPage, QApplication)
#include "tst_options_page.moc"
