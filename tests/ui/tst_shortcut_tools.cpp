// The shortcut dialog's checks in their order, new and edit mode, and the categories dialogs:
// names refused, "Miscellaneous" protected, and a deleted category's shortcuts moved in the
// delete itself.

#include "Screenshots.h"
#include "ShortcutLibraryFixture.h"
#include "TestMain.h"
#include "library/MessageReporter.h"
#include "library/TextHelpers.h"
#include "ui/tools/CDLGCategories.h"
#include "ui/tools/CDLGCategoryName.h"
#include "ui/tools/CDLGShortcut.h"
#include "ui/widgets/ExtMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace skyloom;

namespace {

// Clicks OK and returns the message the dialog said, or "accepted".
QString Answer(QDialog& dialog, const char* ok = "okButton") {
    // Set to the message a box shows, and left as "accepted" when no box appears.
    QString said = "accepted";
    CExtMessageBox::AnswerNext([&](CExtMessageBox& box) {
        // The message is taken from the box's clipboard text as the fourth section when split on
        // "\r\n" (index 3).
        said = box.ClipboardText().section("\r\n", 3, 3);
        box.Button(MessageResult::Ok)->click();
    });
    // The answerer is registered before the click, so it is in place when the dialog's check opens
    // a message box from inside the click.
    dialog.findChild<QPushButton*>(ok)->click();
    // Taking the answerer back here means a dialog that said nothing leaves no answerer behind for
    // a later box.
    CExtMessageBox::TakeAnswerer(); // unused when nothing was said
    // No message was shown, yet the dialog did not accept, so OK neither complained nor closed it.
    if (said == "accepted" && dialog.result() != QDialog::Accepted)
        said = "stayed open";
    return said;
}

} // namespace

class TestShortcutTools : public QObject {
    Q_OBJECT

private slots:
    // Each row sets off one check while possibly failing later ones too, which pins down the order
    // the dialog checks in. The format check comes before the name's characters, the characters
    // before an empty name, and the name before the folder: "a/b" with no format and a missing
    // folder reports formats, not the name or the folder.
    void shortcutChecksInOrder_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("formats");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder"); // dir, file or missing
        // The exact message expected, or "accepted" or "stayed open" as Answer returns them.
        QTest::addColumn<QString>("said");
        const QString formats =
            "Please choose at least one photo format (JPEG|PNG|BMP|TIF) to include for before "
            "clicking OK.";
        const QString letters = "Please enter in letters, numbers and/or (- _ ') in this field.";
        const QString empty = "Please enter in a valid Name for this Shortcut before clicking OK.";
        const QString taken = "A Shortcut with the same name already exists.  Please choose a "
                              "different name for this Shortcut.";
        const QString folder = "Please select a valid Folder Location before clicking OK.";
        QTest::newRow("no format first") << false << false << "a/b"
                                         << "missing" << formats;
        QTest::newRow("a character refused") << false << true << "a/b"
                                             << "missing" << letters;
        QTest::newRow("empty") << false << true << ""
                               << "missing" << empty;
        QTest::newRow("spaces only") << false << true << "   "
                                     << "dir" << empty;
        QTest::newRow("taken, trailing space") << false << true << "Beach "
                                               << "missing" << taken;
        QTest::newRow("edit: another's name") << true << true << "Beach"
                                              << "dir" << taken;
        QTest::newRow("edit: its own name") << true << true << "Alps"
                                            << "dir"
                                            << "accepted";
        QTest::newRow("letters of any script") << false << true << "Été à Köln 2010"
                                               << "dir"
                                               << "accepted";
        QTest::newRow("only ampersands") << false << true << "&&&"
                                         << "dir"
                                         << "accepted";
        QTest::newRow("a file is no folder") << false << true << "Garden"
                                             << "file" << folder;
        QTest::newRow("missing folder") << false << true << "Garden"
                                        << "missing" << folder;
    }

    void shortcutChecksInOrder() {
        QFETCH(bool, edit);
        QFETCH(bool, formats);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, said);
        test::ShortcutLibrary library;
        // Both shortcuts are put in category 6, which the edit row expects the record to keep.
        library.AddShortcut("Beach", 6);
        library.AddShortcut("Alps", 6);
        // An empty file in the library folder, used for the row where the chosen folder is a file.
        QFile file(library.dir.path() + "/a file");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        CDLGShortcut dialog(&library.settings,
                            edit ? CDLGShortcut::Mode::Edit : CDLGShortcut::Mode::New);
        if (edit)
            dialog.SetRecord(*library.Shortcut("Alps"));
        dialog.findChild<QLineEdit*>("nameEdit")->setText(name);
        dialog.findChild<QLineEdit*>("folderEdit")
            ->setText(folder == "dir"    ? library.dir.path()
                      : folder == "file" ? file.fileName()
                                         : library.dir.path() + "/missing");
        // All four format checks are set together, so the formats row has none of them on.
        for (const char* box : {"jpegCheck", "bmpCheck", "pngCheck", "tiffCheck"})
            dialog.findChild<QCheckBox*>(box)->setChecked(formats);
        QCOMPARE(Answer(dialog), said);
        if (said == "accepted") {
            // An accepted name is kept trimmed, so "Beach " would be stored as "Beach".
            QCOMPARE(dialog.Record().name, name.trimmed());
            QCOMPARE(dialog.Record().catId, edit ? 6 : 3); // its own, or the default
        }
    }

    void newShortcutDialogTakesTheDefaults() {
        test::ShortcutLibrary library;
        // No category is selected when the default id is not found.
        library.settings.m_nDefaultCategoryId = 42; // not a category: none is chosen
        library.settings.m_bDefaultBmp = 0;
        CDLGShortcut dialog(&library.settings, CDLGShortcut::Mode::New);
        QCOMPARE(dialog.windowTitle(), "Create New Photo Folder Shortcut");
        QCOMPARE(dialog.findChild<QPushButton*>("okButton")->text(), "Save");
        QCOMPARE(dialog.findChild<QComboBox*>("categoryCombo")->currentIndex(), -1);
        QVERIFY(!dialog.findChild<QCheckBox*>("bmpCheck")->isChecked());
        QVERIFY(dialog.findChild<QCheckBox*>("jpegCheck")->isChecked());
        // Browsing names the shortcut after the folder, up to its last dot, and remembers
        // the folder above for the next browse.
        QVERIFY(QDir().mkpath(library.dir.path() + "/Pictures/beach_2010.final"));
        // Returns the prepared folder only when the dialog asks with the source-folder title, and
        // an empty string for any other title.
        CDLGShortcut::SetFolderChooser([&](const QString& title, const QString&) {
            return title == "Choose Source Photo Folder."
                       ? library.dir.path() + "/Pictures/beach_2010.final"
                       : QString();
        });
        dialog.findChild<QAbstractButton*>("browseButton")->click();
        // Clearing the chooser keeps this fake from answering later browses in other tests.
        CDLGShortcut::SetFolderChooser({});
        // "beach_2010.final" loses everything from its last dot, and what is left goes through
        // AutoCorrectName. Comparing with that call keeps the test independent of the correction
        // rules.
        QCOMPARE(dialog.findChild<QLineEdit*>("nameEdit")->text(), AutoCorrectName("beach_2010"));
        // The parent of the chosen folder is stored, with a trailing slash.
        QCOMPARE(library.Stored().GetLastBrowseFolder(), library.dir.path() + "/Pictures/");
    }

    void okFollowsTheFieldsAfterBrowse() {
        // Browse with no name to take: OK is off until the user has typed one, and goes off
        // again when the folder typed is not there.
        test::ShortcutLibrary library;
        // With this off, Browse leaves the name empty, so OK starts disabled.
        library.settings.m_bDefaultUseFolderName = 0;
        CDLGShortcut dialog(&library.settings, CDLGShortcut::Mode::New);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Before Browse, typing leaves OK as it is: its checks speak when it is pressed.
        auto* ok = dialog.findChild<QPushButton*>("okButton");
        auto* name = dialog.findChild<QLineEdit*>("nameEdit");
        // Typing before Browse leaves OK enabled, since its checks run only when it is pressed.
        QTest::keyClicks(name, "G");
        QVERIFY(ok->isEnabled());
        name->clear();
        CDLGShortcut::SetFolderChooser(
            [&](const QString&, const QString&) { return library.dir.path(); });
        dialog.findChild<QAbstractButton*>("browseButton")->click();
        CDLGShortcut::SetFolderChooser({});
        // After Browse with an empty name, OK is disabled.
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(name, "Garden");
        QVERIFY(ok->isEnabled());
        // Appending "/missing" to the chosen folder names one that does not exist.
        QTest::keyClicks(dialog.findChild<QLineEdit*>("folderEdit"), "/missing");
        QVERIFY(!ok->isEnabled());
        // Ctrl+Z undoes that typing in the line edit, which brings back the existing folder and
        // enables OK again.
        QTest::keyClick(dialog.findChild<QLineEdit*>("folderEdit"), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(ok->isEnabled());
    }

    void categoryAfterASecondManageCategories() {
        // The first run of Manage Categories adds "Zoo"; the second changes nothing, and the
        // category the user had chosen since stays chosen.
        test::ShortcutLibrary library;
        CDLGShortcut dialog(&library.settings, CDLGShortcut::Mode::New);
        auto* combo = dialog.findChild<QComboBox*>("categoryCombo");
        // The Categories dialog is modal, so its click does not return until the dialog closes. A
        // zero-delay timer queued before the click runs inside the modal loop, acts on the active
        // modal dialog, and then closes it.
        const auto manage = [&](std::function<void(QDialog&)> inside) {
            QTimer::singleShot(0, &dialog, [inside] {
                auto* categories = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(categories);
                inside(*categories);
                categories->findChild<QPushButton*>("closeButton")->click();
            });
            dialog.findChild<QAbstractButton*>("manageCategoriesButton")->click();
        };
        manage([](QDialog& categories) {
            // The name dialog opened by New is modal in turn, so it is filled in and confirmed the
            // same way, from a timer queued before the click.
            QTimer::singleShot(0, &categories, [] {
                auto* name = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                name->findChild<QLineEdit*>()->setText("Zoo");
                name->findChild<QPushButton*>("okButton")->click();
            });
            categories.findChild<QPushButton*>("newButton")->click();
        });
        // A category added during Manage Categories becomes the selected one.
        QCOMPARE(combo->currentText(), "Zoo");
        combo->setCurrentIndex(combo->findText("Family"));
        manage([](QDialog&) {});
        QCOMPARE(combo->currentText(), "Family");
        // The second run changes nothing, yet CategoriesChanged still reports the first run, so
        // the flag is not reset between runs.
        QVERIFY(dialog.CategoriesChanged()); // the caller still hears of the first run
    }

    void categoriesListedWithoutRegardToCase() {
        test::ShortcutLibrary library;
        CCategoriesTable table(library.Path());
        QVERIFY(table.Open());
        for (const char* name : {"apples", "Zebras"}) {
            CategoryRecord record;
            record.name = name;
            // Each insert is expected to return 1.
            QCOMPARE(table.Insert(record), 1);
        }
        table.Close();
        CDLGCategories dialog(&library.settings);
        QStringList listed;
        auto* list = dialog.findChild<QListWidget*>("categoryList");
        for (int row = 0; row < list->count(); ++row)
            listed << list->item(row)->text();
        // Sorted without regard to case: "apples" falls between "Actresses" and "Family", and
        // "Zebras" comes last among the library's own categories.
        QCOMPARE(listed, QStringList({"Actresses", "apples", "Family", "Friends", "Miscellaneous",
                                      "Models", "Vacations", "Zebras"}));
    }

    void screenshots_data() { test::AddScreenshotRows(); }

    void screenshots() {
        // Saved under the build folder's artwork/ to be looked at: the Shortcut dialog in edit
        // mode and the Categories dialog, whose list mixes capitals and small letters.
        QFETCH(bool, dark);
        QFETCH(qreal, ratio);
        test::UsePalette(dark);
        test::ShortcutLibrary library;
        library.AddShortcut("Beach", 6);
        CCategoriesTable table(library.Path());
        QVERIFY(table.Open());
        CategoryRecord apples;
        apples.name = "apples";
        QCOMPARE(table.Insert(apples), 1);
        table.Close();
        CDLGShortcut shortcut(&library.settings, CDLGShortcut::Mode::Edit);
        shortcut.SetRecord(*library.Shortcut("Beach"));
        CDLGCategories categories(&library.settings);
        for (QDialog* dialog :
             {static_cast<QDialog*>(&shortcut), static_cast<QDialog*>(&categories)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // Sized to its contents after it is shown, so the saved picture holds the dialog's
            // natural size.
            dialog->adjustSize();
            QVERIFY(test::SaveScreenshot(
                *dialog, dialog == &shortcut ? "shortcut-dialog" : "categories-dialog", dark,
                ratio));
            dialog->hide();
        }
        // The light palette is restored for the tests that run after this one.
        test::UsePalette(false);
    }

    void categoryNamesRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        const QString exists = "The category already exists.\nPlease try again.";
        QTest::newRow("empty") << ""
                               << "Please type in category name.";
        QTest::newRow("existing") << "Family" << exists;
        // "All" and "ALL" are both refused as existing names, whatever their case.
        QTest::newRow("All") << "All" << exists;
        QTest::newRow("ALL") << "ALL" << exists;
        // An ampersand in a category name is accepted.
        QTest::newRow("new") << "Trips & Tours"
                             << "accepted";
    }

    void categoryNamesRefused() {
        QFETCH(QString, name);
        QFETCH(QString, said);
        test::ShortcutLibrary library;
        CDLGCategoryName dialog(library.Path(), false, name);
        QCOMPARE(Answer(dialog), said);
    }

    void miscellaneousIsProtected() {
        test::ShortcutLibrary library;
        CCategoriesTable table(library.Path());
        CategoryRecord spaced;
        // Spaces around it and capitals still make it protected.
        spaced.name = " MISCELLANEOUS ";
        QVERIFY(table.Open() && table.Insert(spaced) == 1);
        table.Close();
        CDLGCategories dialog(&library.settings);
        auto* list = dialog.findChild<QListWidget*>("categoryList");
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            // Every row whose trimmed, lowercased text is "miscellaneous" counts as protected, so
            // the stored category and the one inserted here must both have Delete and Edit
            // disabled.
            const bool protectedName =
                list->item(row)->text().trimmed().toLower() == "miscellaneous";
            QCOMPARE(dialog.findChild<QPushButton*>("deleteButton")->isEnabled(), !protectedName);
            QCOMPARE(dialog.findChild<QPushButton*>("editButton")->isEnabled(), !protectedName);
        }
    }

    void deletedCategoryMovesItsShortcuts_data() {
        QTest::addColumn<int>("defaultCategory");
        QTest::addColumn<int>("target");
        // Friends is category 5. With category 4 as the default, its shortcuts go to 4.
        QTest::newRow("to the default") << 4 << 4;
        // When the default category is the one deleted, or there is no default, the shortcuts go
        // to category 3.
        QTest::newRow("the default deleted") << 5 << 3;
        QTest::newRow("no default") << -1 << 3;
    }

    void deletedCategoryMovesItsShortcuts() {
        QFETCH(int, defaultCategory);
        QFETCH(int, target);
        test::ShortcutLibrary library;
        library.settings.m_nDefaultCategoryId = defaultCategory;
        // Anna and Ben are in Friends. Mum is in category 4 and must not move.
        library.AddShortcut("Anna", 5);
        library.AddShortcut("Ben", 5);
        library.AddShortcut("Mum", 4);
        CDLGCategories dialog(&library.settings);
        dialog.show();
        auto* list = dialog.findChild<QListWidget*>("categoryList");
        list->setCurrentItem(list->findItems("Friends", Qt::MatchExactly).first());
        // The delete moves the shortcuts and removes the category from the library at once.
        dialog.findChild<QPushButton*>("deleteButton")->click();
        // Moved already: Escape afterwards loses nothing.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Changed reports the delete even though the dialog was then closed with Escape.
        QVERIFY(dialog.Changed());
        QVERIFY(list->findItems("Friends", Qt::MatchExactly).isEmpty());
        QCOMPARE(library.Shortcut("Anna")->catId, target);
        QCOMPARE(library.Shortcut("Ben")->catId, target);
        QCOMPARE(library.Shortcut("Mum")->catId, 4);
        // Category 5 is gone from the library itself, not only from the list.
        QVERIFY(!CategoryExists(library.Path(), 5));
    }
};

SKYLOOM_TEST_MAIN(TestShortcutTools, QApplication)
#include "tst_shortcut_tools.moc"
