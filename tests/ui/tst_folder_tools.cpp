// The Shortcut Builder, Find Shortcut and the QuickStart wizard, driven through their controls
// over a real folder tree and a real library file.

#include "DummyServices.h"
#include "PhotoFolderTree.h"
#include "Screenshots.h"
#include "ShortcutLibraryFixture.h"
#include "TestMain.h"
#include "library/CShortcutsTable.h"
#include "library/MessageReporter.h"
#include "settings/CUtility.h"
#include "ui/tools/CDLGFindShortcut.h"
#include "ui/tools/CDLGShortcutBuilder.h"
#include "ui/tools/CPPQSFinish.h"
#include "ui/tools/CPPQSScanner.h"
#include "ui/tools/CPPQSShortcuts.h"
#include "ui/tools/CPSQuickStart.h"
#include "ui/tools/CXFolderLB.h"
#include "ui/tools/FolderChooser.h"
#include "ui/tools/FolderListPair.h"
#include "ui/widgets/CImageButton.h"
#include "ui/widgets/ExtMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>

using namespace skyloom;

namespace {

// Collects each row's text in row order, so a whole list can be compared with one QStringList. An
// empty list gives an empty QStringList.
QStringList Names(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// Finds a descendant by objectName and class. If none matches, qFatal stops the whole test
// program, so callers can use the pointer without a null check. A widget with the right name but
// another class also counts as missing.
template <class T> T* Child(const QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

// Presses the button and answers the message box it shows with OK; returns its text.
// Records the text of a label each time it is painted.
class PaintWatch final : public QObject {
public:
    PaintWatch(QLabel* label, QStringList* painted) : m_label(label), m_painted(painted) {
        // The filter is on the label itself, so each of the label's paint events passes through
        // eventFilter before the label draws.
        label->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Appends only when the text differs from the last entry. For example, paints showing "A",
        // "A", "B" record ["A", "B"], so repaints of unchanged text do not pad the list.
        if (watched == m_label && event->type() == QEvent::Paint &&
            (m_painted->isEmpty() || m_painted->last() != m_label->text()))
            *m_painted << m_label->text();
        // Returning false lets the label still paint itself; the watch only observes.
        return false;
    }

private:
    QLabel* m_label;
    // Not owned: the list must outlive the watch, which keeps appending for as long as it is
    // installed.
    QStringList* m_painted;
};

QString ClickAndAnswer(QAbstractButton* button) {
    // Takes the fourth "\r\n"-separated field (index 3) of the box's clipboard text, which these
    // tests read as the message line, then answers OK.
    QString said;
    CExtMessageBox::AnswerNext([&](CExtMessageBox& box) {
        said = box.ClipboardText().section("\r\n", 3, 3);
        box.Button(MessageResult::Ok)->click();
    });
    button->click();
    // Removes the answerer after the click. If the button showed no box, an answerer left
    // registered would answer some later, unrelated box.
    CExtMessageBox::TakeAnswerer();
    return said;
}

// The library rows as "name|folder below root, lower-cased|photos|jpg bmp png tiff recursive".
QStringList Rows(const QString& db, const QString& root) {
    QStringList rows;
    // Folders under root lose the root prefix, others stay whole. For example, pictures + "/Beach
    // Trip" with jpg 1, bmp/png/tiff 0 and recursive 0 gives "Beach Trip|/beach trip|1|10000",
    // while "/elsewhere/" stays as it is.
    for (const ShortcutRecord& r : LoadShortcuts(db, -1))
        rows << QString("%1|%2|%3|%4%5%6%7%8")
                    .arg(r.name, (r.folder.startsWith(root) ? r.folder.mid(root.size()) : r.folder)
                                     .toLower())
                    .arg(r.numPhotos)
                    .arg(r.jpg)
                    .arg(r.bmp)
                    .arg(r.png)
                    .arg(r.tiff)
                    .arg(r.recursive);
    // Sorting makes the result independent of the order rows were inserted or loaded in.
    rows.sort(Qt::CaseInsensitive);
    return rows;
}

// A library beside a home whose Pictures folder holds the photo folder tree.
struct FolderToolsFixture {
    test::ShortcutLibrary library;
    // Members are initialised in declaration order: home needs library.dir, pictures needs home,
    // and services needs home. Moving a line above the one it reads would use an empty string.
    QString home = library.dir.path() + "/home";
    QString pictures = home + "/Pictures";
    test::DummyServices services{home};

    FolderToolsFixture() {
        test::MakePhotoFolderTree(pictures, false);
        // The chooser returns Pictures whatever it is asked, so Browse in the dialogs picks the
        // tree without showing a folder dialog.
        SetFolderChooser([this](const QString&, const QString&) { return pictures; });
    }
    ~FolderToolsFixture() {
        // Clearing the chooser keeps later tests from being handed the path of a tree that is
        // removed on the next line.
        SetFolderChooser({});
        test::CleanUpPhotoFolderTree(pictures);
    }
    // A library that already has the name "Existing Name" and the folder "Used Folder".
    void AddExisting() {
        // Two rows in category 3, both with all formats, recursive and one photo. The same record
        // r is inserted twice with only name and folder changed. The second row's folder lies
        // inside the tree, so that folder counts as already used.
        CShortcutsTable table(library.Path());
        table.Open();
        ShortcutRecord r;
        r.catId = 3;
        r.jpg = r.bmp = r.png = r.tiff = r.recursive = 1;
        r.numPhotos = 1;
        r.name = "Existing Name";
        r.folder = "/elsewhere/";
        table.Insert(r);
        r.name = "Someone Else's";
        r.folder = pictures + "/Used Folder/";
        table.Insert(r);
    }
};

bool WaitForWork(CDLGShortcutBuilder& dialog) {
    // The spy exists before IsWorking is checked. If no work is running, the function returns at
    // once; otherwise it waits up to ten seconds for workFinished.
    QSignalSpy finished(&dialog, &CDLGShortcutBuilder::workFinished);
    return !dialog.IsWorking() || finished.wait(10000);
}

} // namespace

class TestFolderTools : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and puts back the light palette, which screenshots switches.
    void init() { test::UsePalette(false); }

    // The candidates of the source folder, Go writing them with the chosen formats and
    // Recursive flag, and Go again writing nothing.
    void builderListsAndBuilds() {
        FolderToolsFixture f;
        f.AddExisting();
        // JPEG only and no sub-folders: this is what gives the "10000" endings and Deep's 0 photos
        // in the rows checked after Go.
        f.library.settings.m_bDefaultJpeg = 1;
        f.library.settings.m_bDefaultBmp = f.library.settings.m_bDefaultPng =
            f.library.settings.m_bDefaultTiff = 0;
        f.library.settings.m_bDefaultRecursive = 0;
        CDLGShortcutBuilder dialog(&f.library.settings);
        dialog.show();
        auto* source = Child<QLineEdit>(&dialog, "sourceEdit");
        auto* go = Child<QPushButton>(&dialog, "goButton");
        auto* left = Child<CXFolderLB>(&dialog, "availableList");
        auto* right = Child<CXFolderLB>(&dialog, "selectedList");
        // Go stays disabled until something is on the right-hand list.
        QVERIFY(!go->isEnabled());

        // The chooser hands back Pictures, so this click starts a background search straight away.
        Child<CImageButton>(&dialog, "browseButton")->click();
        // While the search runs, nothing that would change it can be used.
        QVERIFY(dialog.IsWorking());
        QVERIFY(!source->isEnabled());
        QVERIFY(!Child<CImageButton>(&dialog, "browseButton")->isEnabled());
        QVERIFY(Child<QPushButton>(&dialog, "cancelButton")->isVisible());
        QVERIFY(WaitForWork(dialog));
        QVERIFY(source->isEnabled());
        QCOMPARE(source->text(), f.pictures);
        QCOMPARE(Names(left),
                 QStringList({"<tags>", "Album", "Beach Trip", "Cats", "Deep", "Loop", "Mixed"}));
        QCOMPARE(Child<QLabel>(&dialog, "availableLabel")->text(), "Available Shortcuts: 7");
        QCOMPARE(Child<QLabel>(&dialog, "selectedLabel")->text(),
                 "0 Photo Folder Shortcuts to Create");
        // The first candidate is selected once the search ends, so Add can be used without
        // choosing a row first.
        QCOMPARE(left->SelectedRow(), 0);

        // One moved, then the last one: the new last one is selected.
        Child<CImageButton>(&dialog, "addFolderButton")->click();
        QCOMPARE(Child<QLabel>(&dialog, "selectedLabel")->text(),
                 "1 Photo Folder Shortcut to Create");
        QVERIFY(go->isEnabled());
        // Choosing the last row and moving it checks that the selection falls back to the row that
        // is now last, not past the end.
        left->SelectRow(left->count() - 1);
        Child<CImageButton>(&dialog, "addFolderButton")->click();
        QCOMPARE(left->SelectedRow(), left->count() - 1);
        QCOMPARE(Names(right), QStringList({"<tags>", "Mixed"}));
        // Moves the five remaining rows, leaving seven on the right.
        Child<CImageButton>(&dialog, "addAllFoldersButton")->click();
        QCOMPARE(left->count(), 0);
        QCOMPARE(right->count(), 7);

        const QString created = "7 Photo Folder Shortcuts have been created and saved to the "
                                "Miscellaneous category.\n\nClick on 'Reset Shortcut Builder' "
                                "to refresh available Photo Folders and clear already built "
                                "Shortcuts.";
        QString said;
        CExtMessageBox::AnswerNext([&](CExtMessageBox& box) {
            said = box.ClipboardText().section("\r\n", 3, 3);
            box.Button(MessageResult::Ok)->click();
        });
        go->click();
        QVERIFY(WaitForWork(dialog));
        QCOMPARE(said, created);
        QVERIFY(dialog.ShortcutsCreated());
        // Counted with JPEG only and without sub-folders, as chosen.
        QCOMPARE(Rows(f.library.Path(), f.pictures),
                 QStringList({"<tags>|/<tags>|1|10000", "Album|/album|1|10000",
                              "Beach Trip|/beach trip|1|10000", "Cats|/cats|1|10000",
                              "Deep|/deep|0|10000", "Existing Name|/elsewhere/|1|11111",
                              "Loop|/loop|1|10000", "Mixed|/mixed|1|10000",
                              "Someone Else's|/used folder/|1|11111"}));

        // Again: every name is taken now, and the message says so.
        CExtMessageBox::AnswerNext([&](CExtMessageBox& box) {
            said = box.ClipboardText().section("\r\n", 3, 3);
            box.Button(MessageResult::Ok)->click();
        });
        go->click();
        QVERIFY(WaitForWork(dialog));
        QVERIFY(said.startsWith("0 Photo Folder Shortcuts have been created"));
        // Still 9: the 7 rows from the first Go plus the 2 from AddExisting.
        QCOMPARE(LoadShortcuts(f.library.Path(), -1).size(), std::size_t(9));

        // Reset searches again: nothing is left to offer.
        QVERIFY(Child<QPushButton>(&dialog, "resetButton")->isEnabled());
        Child<QPushButton>(&dialog, "resetButton")->click();
        QVERIFY(WaitForWork(dialog));
        QCOMPARE(left->count(), 0);
        QCOMPARE(right->count(), 0);
        // After a Reset that finds nothing, Reset turns itself off.
        QVERIFY(!Child<QPushButton>(&dialog, "resetButton")->isEnabled());
    }

    void findShortcut() {
        test::ShortcutLibrary library;
        // "Cats" (category 1, 1234) shows as "Models" with "1,234". The -1 given for
        // "Saint-Tropez" shows as an empty count.
        library.AddShortcut("Cats", 1, 1234);
        library.AddShortcut("Black Cats", 2, 5);
        library.AddShortcut("Saint-Tropez", 6, -1);
        const int loose = library.AddShortcut("Cathedrals", 99, 2);
        {
            // The block closes this table before the dialog reads the same file. A catId of -1 is
            // later listed as "All".
            CShortcutsTable table(library.Path()); // no category at all
            table.Open();
            ShortcutRecord r = *library.Shortcut("Cathedrals");
            r.catId = -1;
            table.Update(r);
        }
        CDLGFindShortcut dialog(&library.settings);
        dialog.show();
        auto* text = Child<QLineEdit>(&dialog, "findEdit");
        auto* list = Child<QTableWidget>(&dialog, "resultList");
        auto* status = Child<QLabel>(&dialog, "statusLabel");
        auto* goTo = Child<QPushButton>(&dialog, "goToButton");
        QCOMPARE(status->text(), "No matching Shortcuts");
        QVERIFY(text->hasFocus() || QApplication::focusWidget() == nullptr);

        // One character lists nothing; after "ca", the default starts-with search gives Cathedrals
        // and Cats but not "Black Cats".
        QTest::keyClicks(text, "c");
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(status->text(), "No matching Shortcuts");
        QVERIFY(!goTo->isEnabled());
        QTest::keyClicks(text, "a");
        QCOMPARE(status->text(), "2 matching Shortcuts.");
        QCOMPARE(list->item(0, 0)->text(), "Cathedrals");
        QCOMPARE(list->item(0, 1)->text(), "All");
        QCOMPARE(list->item(1, 0)->text(), "Cats");
        QCOMPARE(list->item(1, 1)->text(), "Models");
        QCOMPARE(list->item(1, 2)->text(), "1,234");
        QVERIFY(goTo->isEnabled());
        // Contains mode adds "Black Cats", making three.
        Child<QRadioButton>(&dialog, "containsRadio")->click();
        QCOMPARE(status->text(), "3 matching Shortcuts.");
        // "t-t" matches only inside "Saint-Tropez", so a single row is left.
        text->setText("t-t");
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 2)->text(), ""); // not counted
        text->setText("zz");
        QVERIFY(!goTo->isEnabled());

        // The widths and the mode come back the next time.
        text->setText("cath");
        // The column width and the contains mode set here are stored and read back by the second
        // dialog below.
        list->horizontalHeader()->resizeSection(0, 301);
        goTo->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Go To accepts the dialog with the id of the only row, the uncategorised "Cathedrals".
        QCOMPARE(dialog.ChosenId(), loose);
        CDLGFindShortcut again(&library.settings);
        QCOMPARE(Child<QTableWidget>(&again, "resultList")->columnWidth(0), 301);
        QVERIFY(Child<QRadioButton>(&again, "containsRadio")->isChecked());
        // Done rejects, and no id is chosen, giving -1.
        Child<QPushButton>(&again, "doneButton")->click();
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QCOMPARE(again.ChosenId(), -1);
    }

    void findWithNoRowsAndNoStoredMode() {
        // Neither mode stored: neither is ticked and the search looks anywhere in the name.
        // A text that finds nothing leaves the caret at its end, ready for more typing.
        test::ShortcutLibrary library;
        library.AddShortcut("Cats", 1, 3);
        library.AddShortcut("Black Cats", 2, 5);
        // Storing "0" for both modes overrides what findShortcut left stored (contains).
        CUtility::SetRegString("Options", "FINDSHORTCUT_STARTSWITH", "0");
        CUtility::SetRegString("Options", "FINDSHORTCUT_CONTAINS", "0");
        // The guard writes the defaults back when the function returns, including when a QVERIFY
        // returns early.
        const auto restore = qScopeGuard([] { // the defaults
            CUtility::SetRegString("Options", "FINDSHORTCUT_STARTSWITH", "1");
            CUtility::SetRegString("Options", "FINDSHORTCUT_CONTAINS", "0");
        });
        CDLGFindShortcut dialog(&library.settings);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!Child<QRadioButton>(&dialog, "startsWithRadio")->isChecked());
        QVERIFY(!Child<QRadioButton>(&dialog, "containsRadio")->isChecked());
        auto* text = Child<QLineEdit>(&dialog, "findEdit");
        QTest::keyClicks(text, "ats");
        QCOMPARE(Child<QTableWidget>(&dialog, "resultList")->rowCount(), 2);
        // "q" typed at Home makes "qats", which is 4 characters. Position 4 is its end, even
        // though the q went in at position 0.
        QTest::keyClick(text, Qt::Key_Home);
        QTest::keyClicks(text, "q");
        QCOMPARE(Child<QLabel>(&dialog, "statusLabel")->text(), "No matching Shortcuts");
        QCOMPARE(text->cursorPosition(), 4);
        QVERIFY(text->hasFocus());
        Child<QPushButton>(&dialog, "doneButton")->click();
    }

    // The four pages, first run or not: what the search offers, the choice and the save.
    void wizardFlow_data() {
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("rows");
        // Twelve folder names found in every run. A first run adds the library's two names, giving
        // 14, sorted to match the list's order.
        const QStringList common = {"<tags>", "Album", "Beach Trip", "Cats",     "Deep", "Loop",
                                    "Mixed",  "One",   "Outside",    "Pictures", "Sub",  "Two"};
        QStringList all = common;
        all << "Existing Name"
            << "Used Folder";
        all.sort(Qt::CaseInsensitive);
        // On a first run the library's own names are offered too; the save skips the name
        // that exists and says what it wrote.
        QTest::newRow("first run") << true << all
                                   << "13 Photo Folder Shortcuts have been created and saved "
                                      "to the Miscellaneous category."
                                   << 15;
        // Later run: all 12 written, plus the 2 existing rows, for 14.
        QTest::newRow("later run") << false << common
                                   << "12 Photo Folder Shortcuts have been created and saved "
                                      "to the Miscellaneous category."
                                   << 14;
    }
    void wizardFlow() {
        QFETCH(bool, firstRun);
        FolderToolsFixture f;
        f.AddExisting();
        CPSQuickStart wizard(&f.library.settings);
        // The first-run flag is set before show, so the pages read it as they open.
        wizard.SetFirstRun(firstRun);
        wizard.show();
        QCOMPARE(wizard.currentId(), int(CPSQuickStart::InstructionsPage));
        QCOMPARE(wizard.windowTitle(), "Instructions - Skyloom QuickStart Wizard");
        wizard.next();
        QCOMPARE(wizard.windowTitle(), "Step #1 - Search for Photos - Skyloom QuickStart Wizard");
        CPPQSScanner* scanner = wizard.Scanner();
        QVERIFY(Child<QLabel>(scanner, "introLabel")->text().contains("'" + f.pictures + ".'"));
        // Commit stays disabled until a search has ended.
        QVERIFY(!wizard.button(QWizard::CommitButton)->isEnabled());
        // The spy exists before the click, so a searchEnded emitted during the search is counted.
        QSignalSpy ended(scanner, &CPPQSScanner::searchEnded);
        Child<QPushButton>(scanner, "startSearchButton")->click();
        QVERIFY(!wizard.button(QWizard::BackButton)->isEnabled());
        QVERIFY(!wizard.button(QWizard::CancelButton)->isEnabled());
        QTest::keyClick(&wizard, Qt::Key_Escape); // Skip is off: Escape too
        QVERIFY(wizard.isVisible());
        // Waits up to ten seconds for the search to end.
        QVERIFY(ended.wait(10000));
        QVERIFY(wizard.button(QWizard::CommitButton)->isEnabled());
        QVERIFY(wizard.button(QWizard::CancelButton)->isEnabled());
        QCOMPARE(
            Child<QLabel>(scanner, "resultLabel")->text(),
            "Search Results: Located 16 Photos in 16 Folders.  Click <u>N</u>ext to continue.");
        QCOMPARE(Child<QLabel>(scanner, "currentFolderLabel")->text(), "Done!");

        wizard.next();
        QCOMPARE(wizard.currentId(), int(CPSQuickStart::ShortcutsPage));
        CPPQSShortcuts* choice = wizard.Choice();
        QVERIFY(!wizard.button(QWizard::BackButton)->isEnabled() ||
                !wizard.button(QWizard::BackButton)->isVisible());
        // Next stays disabled until at least one folder is chosen.
        QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
        auto* left = Child<CXFolderLB>(choice, "availableList");
        QTEST(Names(left), "found");
        // QTEST compared the column above; QFETCH is still needed to use found as a local.
        QFETCH(QStringList, found);
        QCOMPARE(Child<QLabel>(choice, "availableLabel")->text(),
                 QString("QuickStart Wizard Found %1 Folders").arg(found.size()));
        left->SelectRow(left->FindName("Deep"));
        // The detail line as the format has it: two blanks before the folder count, one
        // trailing blank without it; only folders inside count ("Album" is not in "Al").
        QCOMPARE(choice->Detail(),
                 "Label: Deep, 1 Photo  in 2 Folders\nLocation: " + f.pictures + "/Deep");
        left->SelectRow(left->FindName("Album"));
        QCOMPARE(choice->Detail(),
                 "Label: Album, 2 Photos  in 1 Folder\nLocation: " + f.pictures + "/Album");
        left->SelectRow(left->FindName("Loop"));
        QCOMPARE(choice->Detail(), "Label: Loop, 1 Photo \nLocation: " + f.pictures + "/Loop");
        choice->Lists()->MoveAllRight();
        QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
        QCOMPARE(Child<QLabel>(choice, "selectedLabel")->text(),
                 QString("%1 Shortcuts to Create").arg(found.size()));

        wizard.next();
        QCOMPARE(wizard.currentId(), int(CPSQuickStart::FinishPage));
        CPPQSFinish* finish = wizard.Finish();
        // The queue check box is shown and ticked only on a first run.
        QCOMPARE(Child<QCheckBox>(finish, "queueCheck")->isVisible(), firstRun);
        QCOMPARE(Child<QCheckBox>(finish, "queueCheck")->isChecked(), firstRun);
        QCOMPARE(Child<QLabel>(finish, "listLabel")->text(),
                 QString("%1 Shortcuts Selected").arg(found.size()));
        // What the status label showed on screen while the rows were written, and the bar.
        QStringList painted;
        auto* status = Child<QLabel>(finish, "statusLabel");
        // Parentless: it is deleted below, once the Finish click has returned.
        auto* watch = new PaintWatch(status, &painted);
        QList<int> steps;
        connect(Child<QProgressBar>(finish, "progressBar"), &QProgressBar::valueChanged, this,
                [&steps](int value) { steps << value; });
        QFETCH(QString, said);
        QCOMPARE(ClickAndAnswer(wizard.button(QWizard::FinishButton)), said);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        delete watch;
        // "Saving Shortcuts" is on screen before the first row, then each row's name, the bar
        // moving one step a row; the last of them is the name written last.
        QVERIFY2(painted.value(0) == "Saving Shortcuts", qPrintable(painted.join('|')));
        QVERIFY2(painted.filter(QRegularExpression("^Creating Shortcut:\\n\\w")).size() >= 1,
                 qPrintable(painted.join('|')));
        // The first word of the message is the number written. For example, "13 Photo ..." gives
        // 13, so the bar must step 1, 2, ..., 13.
        const int created = said.section(' ', 0, 0).toInt();
        QList<int> rows;
        for (int row = 1; row <= created; ++row)
            rows << row;
        // Zeros from the bar's resets are dropped; only the row steps are compared.
        steps.removeAll(0);
        QCOMPARE(steps, rows);
        QTEST(int(LoadShortcuts(f.library.Path(), -1).size()), "rows");
        // With the check box left as shown, queueing follows the first-run flag.
        QCOMPARE(wizard.QueueAndStart(), firstRun);
        QCOMPARE(wizard.ChosenCategoryId(), 3);
        // Deep is saved recursive with its 1 photo in category 3.
        const std::optional<ShortcutRecord> deep = f.library.Shortcut("Deep");
        QVERIFY(deep);
        QCOMPARE(deep->numPhotos, 1);
        QCOMPARE(deep->recursive, 1);
        QCOMPARE(deep->catId, 3);
    }

    // The three dialogs and the wizard's pages as the user sees them, saved to be looked at.
    void screenshots_data() { test::AddScreenshotRows(); }
    void screenshots() {
        // The dark and ratio columns come from AddScreenshotRows; each row saves one set of
        // images.
        QFETCH(bool, dark);
        QFETCH(qreal, ratio);
        test::UsePalette(dark);
        FolderToolsFixture f;
        f.AddExisting();
        // Two more names starting with "Cat", so the find dialog shows several rows for "cat".
        f.library.AddShortcut("Cats & Dogs", 4, 2345);
        f.library.AddShortcut("Catalonia", 6, 12);

        CDLGShortcutBuilder builder(&f.library.settings);
        builder.show();
        Child<CImageButton>(&builder, "browseButton")->click();
        QVERIFY(WaitForWork(builder));
        Child<CImageButton>(&builder, "addFolderButton")->click();
        Child<CImageButton>(&builder, "addFolderButton")->click();
        QVERIFY(test::SaveScreenshot(builder, "shortcut-builder", dark, ratio));

        CDLGFindShortcut find(&f.library.settings);
        find.show();
        Child<QLineEdit>(&find, "findEdit")->setText("cat");
        QVERIFY(test::SaveScreenshot(find, "find-shortcut", dark, ratio));

        CPSQuickStart wizard(&f.library.settings);
        wizard.SetFirstRun(true);
        wizard.show();
        QVERIFY(test::SaveScreenshot(wizard, "wizard-1-instructions", dark, ratio));
        wizard.next();
        QSignalSpy ended(wizard.Scanner(), &CPPQSScanner::searchEnded);
        Child<QPushButton>(wizard.Scanner(), "startSearchButton")->click();
        QVERIFY(ended.wait(10000));
        QVERIFY(test::SaveScreenshot(wizard, "wizard-2-search", dark, ratio));
        wizard.next();
        auto* left = Child<CXFolderLB>(wizard.Choice(), "availableList");
        left->SelectRow(left->FindName("Deep"));
        // The first move takes the selected Deep; the second takes whichever row is selected after
        // it.
        wizard.Choice()->Lists()->MoveRight();
        wizard.Choice()->Lists()->MoveRight();
        left->SelectRow(left->FindName("Mixed"));
        QVERIFY(test::SaveScreenshot(wizard, "wizard-3-choose", dark, ratio));
        wizard.next();
        QVERIFY(test::SaveScreenshot(wizard, "wizard-4-save", dark, ratio));
        // As the page looks while it writes the second of three rows.
        Child<QLabel>(wizard.Finish(), "statusLabel")->setText("Creating Shortcut:\nMixed");
        auto* bar = Child<QProgressBar>(wizard.Finish(), "progressBar");
        bar->setRange(0, 3);
        bar->setValue(2);
        // Processes events so the label text and bar value set above are on screen before the
        // capture.
        QCoreApplication::processEvents();
        QVERIFY(test::SaveScreenshot(wizard, "wizard-4-saving", dark, ratio));
    }

    // Escape is Skip while Skip can be pressed.
    void wizardEscapeSkips() {
        FolderToolsFixture f;
        // No SetFirstRun call is made; Escape on the Instructions page closes the wizard with
        // Rejected.
        CPSQuickStart wizard(&f.library.settings);
        wizard.show();
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QVERIFY(!wizard.isVisible());
        QCOMPARE(wizard.result(), int(QDialog::Rejected));
    }
};

SKYLOOM_TEST_MAIN(TestFolderTools, QApplication)
#include "tst_folder_tools.moc"
