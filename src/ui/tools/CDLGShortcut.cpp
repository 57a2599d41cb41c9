/*
 * Builds the dialog that creates or edits one photo folder shortcut and checks its values:
 * category, name, folder, the subfolder flag and four format flags. The constructor lays out and
 * wires the widgets; in New mode it fills them from the settings' defaults, and in Edit mode
 * SetRecord fills them from the stored record afterwards. Record reads the values back once the
 * dialog has closed. OK's enabled state follows two rules: UpdateOkForCategory compares the
 * selection with m_categoryId, and from the first Browse onwards UpdateOkForFields follows the
 * name and folder text. accept runs the checks in order and copies the selected category into
 * m_categoryId only when all of them pass.
 */
#include "CDLGShortcut.h"

#include "CDLGCategories.h"
#include "FolderChooser.h"
#include "ToolWidgets.h"
#include "library/LibraryQueries.h"
#include "library/MessageReporter.h"
#include "library/TextHelpers.h"
#include "settings/CAppSettings.h"
#include "ui/widgets/Artwork.h"
#include "ui/widgets/CImageButton.h"
#include "ui/widgets/ExtMessageBox.h"
#include "ui/widgets/HelpLinks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace skyloom {
namespace {

// Letters and digits of any script, and - _ space ' &.
bool IsNameCharacter(QChar c) {
    // accept applies this to every character through std::all_of, so an empty name passes here and
    // is refused by the trimmed-empty check that comes after it.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u' ' || c == u'\'' || c == u'&';
}

} // namespace

void CDLGShortcut::SetFolderChooser(std::function<QString(const QString&, const QString&)> c) {
    // The qualified name is needed, because an unqualified call here would find this static member
    // itself.
    skyloom::SetFolderChooser(std::move(c));
}

CDLGShortcut::CDLGShortcut(CAppSettings* settings, Mode mode, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_mode(mode) {
    setObjectName(QStringLiteral("shortcutDialog"));
    // The setting is stored as an int, so any nonzero value turns on the tooltips of both picture
    // buttons.
    const bool tips = settings->m_bShowTooltips != 0;
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("categoryCombo"));
    m_category->setAccessibleName(QStringLiteral("Category"));
    m_manageCategories = MakePictureButton(this, "manageCategoriesButton", "categories",
                                           QStringLiteral("Manage Categories"), tips);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("folderEdit"));
    m_folder->setAccessibleName(QStringLiteral("Folder Location"));
    m_browse = MakePictureButton(this, "browseButton", "browse",
                                 QStringLiteral("Choose Source Photo Folder"), tips);
    const auto check = [this](const char* name, const QString& text) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        // The '&' is removed so that a mnemonic marker is not part of the name a screen reader
        // speaks.
        box->setAccessibleName(QString(text).remove(u'&'));
        return box;
    };
    m_recursive = check("recursiveCheck", QStringLiteral("Include Subfolders"));
    m_jpeg = check("jpegCheck", QStringLiteral("JPEG"));
    m_bmp = check("bmpCheck", QStringLiteral("BMP"));
    m_png = check("pngCheck", QStringLiteral("PNG"));
    m_tiff = check("tiffCheck", QStringLiteral("TIFF"));

    auto* buttons = new QDialogButtonBox(this);
    // The OK button reads "Save" in New mode and "Update" in Edit mode, and as the default button
    // it is pressed by Enter.
    m_ok = buttons->addButton(mode == Mode::New ? QStringLiteral("Save") : QStringLiteral("Update"),
                              QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    for (QPushButton* b : {m_ok, cancel, help})
        b->setAccessibleName(b->text());
    // accepted reaches the accept override, so the checks run before the dialog closes; rejected
    // closes it with no checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDLGShortcut::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each mode opens its own help topic.
    connect(help, &QPushButton::clicked, this,
            [this] { OpenHelpTopic(m_mode == Mode::New ? 5001 : 5002); });

    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(m_category, 1);
    categoryRow->addWidget(m_manageCategories);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    // Each label's mnemonic takes the focus to its field.
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* form = new QFormLayout;
    form->addRow(label(QStringLiteral("&Category:"), m_category), categoryRow);
    form->addRow(label(QStringLiteral("&Name:"), m_name), m_name);
    form->addRow(label(QStringLiteral("&Folder Location:"), m_folder), folderRow);
    auto* properties = new QGroupBox(QStringLiteral("Properties"), this);
    auto* formats = new QHBoxLayout;
    formats->addWidget(new QLabel(QStringLiteral("Photo Formats:"), properties));
    for (QCheckBox* box : {m_jpeg, m_bmp, m_png, m_tiff})
        formats->addWidget(box);
    formats->addStretch(1);
    auto* propertiesLayout = new QVBoxLayout(properties);
    propertiesLayout->addWidget(m_recursive);
    propertiesLayout->addLayout(formats);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(properties);
    layout->addWidget(buttons);
    setTabOrder(m_category, m_manageCategories);
    setTabOrder(m_manageCategories, m_name);
    setTabOrder(m_name, m_folder);
    setTabOrder(m_folder, m_browse);
    setTabOrder(m_browse, m_recursive);
    setTabOrder(m_recursive, m_jpeg);
    setTabOrder(m_jpeg, m_bmp);
    setTabOrder(m_bmp, m_png);
    setTabOrder(m_png, m_tiff);

    connect(m_manageCategories, &QAbstractButton::clicked, this, &CDLGShortcut::ManageCategories);
    connect(m_browse, &QAbstractButton::clicked, this, &CDLGShortcut::Browse);
    // activated is emitted only when the user picks an item, so the selections made in code by
    // SetRecord and ManageCategories do not change OK.
    connect(m_category, &QComboBox::activated, this, &CDLGShortcut::UpdateOkForCategory);
    // After Browse, OK follows the two fields as the user types.
    connect(m_name, &QLineEdit::textEdited, this, &CDLGShortcut::UpdateOkForFields);
    connect(m_folder, &QLineEdit::textEdited, this, &CDLGShortcut::UpdateOkForFields);
    // Any click on Include Subfolders, even one that puts back the old state, enables OK and stops
    // UpdateOkForCategory from disabling it later.
    connect(m_recursive, &QCheckBox::clicked, this, [this] {
        m_propertiesChanged = true;
        m_ok->setEnabled(true);
    });

    // The combo must be filled first, because SelectCategoryId searches its items.
    FillCategories();
    if (mode == Mode::New) {
        // If the default category id is not in the list, the combo shows no selection, so accept
        // stores -1 unless the user picks a category.
        if (!SelectCategoryId(settings->m_nDefaultCategoryId))
            m_category->setCurrentIndex(-1);
        m_recursive->setChecked(settings->m_bDefaultRecursive != 0);
        m_jpeg->setChecked(settings->m_bDefaultJpeg != 0);
        m_bmp->setChecked(settings->m_bDefaultBmp != 0);
        m_png->setChecked(settings->m_bDefaultPng != 0);
        m_tiff->setChecked(settings->m_bDefaultTiff != 0);
        // Only New mode sets the title here; in Edit mode SetRecord sets it, and also updates the
        // accessible name again.
        setWindowTitle(QStringLiteral("Create New Photo Folder Shortcut"));
    }
    setAccessibleName(windowTitle());
    m_name->setFocus();
}

// Called after construction. m_categoryId keeps the stored category, so UpdateOkForCategory can
// tell whether the selection differs from it.
void CDLGShortcut::SetRecord(const ShortcutRecord& record) {
    m_id = record.id;
    m_categoryId = record.catId;
    m_name->setText(record.name);
    m_folder->setText(record.folder);
    if (!SelectCategoryId(record.catId))
        m_category->setCurrentIndex(-1);
    m_recursive->setChecked(record.recursive != 0);
    m_jpeg->setChecked(record.jpg != 0);
    m_bmp->setChecked(record.bmp != 0);
    m_png->setChecked(record.png != 0);
    m_tiff->setChecked(record.tiff != 0);
    setWindowTitle(QStringLiteral("Edit %1 Photo Folder Shortcut").arg(record.name));
    setAccessibleName(windowTitle());
}

ShortcutRecord CDLGShortcut::Record() const {
    ShortcutRecord record;
    record.id = m_id;
    record.catId = m_categoryId;
    // The name is trimmed but the folder is not. m_categoryId holds the stored category until a
    // successful accept replaces it with the selection.
    record.name = m_name->text().trimmed();
    record.folder = m_folder->text();
    record.recursive = m_recursive->isChecked() ? 1 : 0;
    record.jpg = m_jpeg->isChecked() ? 1 : 0;
    record.bmp = m_bmp->isChecked() ? 1 : 0;
    record.png = m_png->isChecked() ? 1 : 0;
    record.tiff = m_tiff->isChecked() ? 1 : 0;
    return record;
}

void CDLGShortcut::FillCategories() {
    // Each call clears the combo and reloads it from the database, which drops the selection, so
    // callers choose the selection again afterwards.
    m_category->clear();
    std::vector<CategoryRecord> categories = LoadCategories(m_settings->GetDatabasePath());
    std::sort(categories.begin(), categories.end(), CategoryListLess);
    for (const CategoryRecord& category : categories)
        m_category->addItem(category.name, category.id);
}

bool CDLGShortcut::SelectCategoryId(int id) {
    const int index = m_category->findData(id);
    m_category->setCurrentIndex(index);
    return index >= 0;
}

int CDLGShortcut::SelectedCategoryId() const {
    // Gives -1 when nothing is selected. Otherwise it gives the id stored with the current item.
    return m_category->currentIndex() < 0 ? -1 : m_category->currentData().toInt();
}

void CDLGShortcut::UpdateOkForCategory() {
    // For example, with a stored category of 4, choosing 7 enables OK, and choosing 4 again
    // disables it, unless Include Subfolders has been clicked.
    m_ok->setEnabled(SelectedCategoryId() != m_categoryId || m_propertiesChanged);
}

void CDLGShortcut::ManageCategories() {
    // The index is read before the categories dialog runs, because FillCategories clears the combo
    // afterwards.
    const int index = m_category->currentIndex();
    CDLGCategories categories(m_settings, this);
    categories.exec();
    // The caller hears of a change made in any run; the selection follows this run's.
    m_categoriesChanged = m_categoriesChanged || categories.Changed();
    FillCategories();
    if (categories.Changed()) {
        const int found = m_category->findText(categories.SelectedName(),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The name given by the categories dialog is matched exactly and case-sensitively; if it
        // is not found, the first row is selected.
        m_category->setCurrentIndex(found >= 0 ? found : 0);
    } else {
        // The old row is kept, limited to the new count. For example, index 5 with 3 items left
        // gives 2, and -1 stays -1.
        m_category->setCurrentIndex(std::min(index, m_category->count() - 1));
    }
}

void CDLGShortcut::Browse() {
    const QString title = QStringLiteral("Choose Source Photo Folder.");
    const QString initial =
        m_folder->text().isEmpty() ? m_settings->GetLastBrowseFolder() : m_folder->text();
    const QString picked = ChooseFolder(this, title, initial);
    if (!picked.isEmpty()) {
        m_folder->setText(picked);
        // The name is filled in only when the setting is on and the Name field is still empty.
        if (m_settings->m_bDefaultUseFolderName && m_name->text().isEmpty()) {
            // The last component up to its last ".": Trip.2010 gives Trip.
            const QString last = QFileInfo(QDir::cleanPath(picked)).completeBaseName();
            m_name->setText(AutoCorrectName(last));
        }
    }
    // The folder that holds the one chosen, for the next browse; empty without a folder.
    const QString folder = m_folder->text();
    // This runs even when the browse is cancelled. cleanPath drops a trailing slash, so
    // "C:/Photos/Trip/" gives "C:/Photos/".
    m_settings->SetLastBrowseFolder(
        folder.isEmpty() ? QString() : QFileInfo(QDir::cleanPath(folder)).path() + u'/');
    m_settings->Save();
    // From now on, every edit of the name or folder re-evaluates OK.
    m_okFollowsFields = true;
    UpdateOkForFields();
}

void CDLGShortcut::UpdateOkForFields() {
    if (!m_okFollowsFields)
        return; // until Browse, OK stays as it is and the checks speak on OK
    // For example, the name "Trip" with a folder that does not exist on disk leaves OK disabled.
    m_ok->setEnabled(!m_folder->text().isEmpty() && !m_name->text().isEmpty() &&
                     QFileInfo(m_folder->text()).isDir());
}

bool CDLGShortcut::Refuse(const QString& text, bool icon, QWidget* focus) {
    // The icon flag only adds the information icon; the Ok button is always shown.
    ExtMessageBox(QStringLiteral("Skyloom"), this, text,
                  MessageStyle::Ok | (icon ? MessageStyle::IconInformation : 0u));
    // The focus goes to the field that the failed check concerns.
    focus->setFocus();
    return false;
}

void CDLGShortcut::accept() {
    // The checks run in this order: formats, name characters, empty name, duplicate name, folder.
    // Only the first failure is shown.
    if (!m_jpeg->isChecked() && !m_bmp->isChecked() && !m_png->isChecked() &&
        !m_tiff->isChecked()) {
        Refuse(QStringLiteral("Please choose at least one photo format (JPEG|PNG|BMP|TIF) to "
                              "include for before clicking OK."),
               true, m_jpeg);
        return;
    }
    const QString name = m_name->text();
    // The characters are checked on the untrimmed text. Spaces are allowed, so a name of only
    // spaces passes here and is caught by the next check.
    if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) {
        Refuse(QStringLiteral("Please enter in letters, numbers and/or (- _ ') in this field."),
               false, m_name);
        return;
    }
    if (name.trimmed().isEmpty()) {
        Refuse(QStringLiteral("Please enter in a valid Name for this Shortcut before clicking OK."),
               true, m_name);
        return;
    }
    // Another shortcut's name is refused when editing too.
    if (ShortcutNameTaken(m_settings->GetDatabasePath(), name, m_mode == Mode::New ? -1 : m_id)) {
        Refuse(QStringLiteral("A Shortcut with the same name already exists.  Please choose a "
                              "different name for this Shortcut."),
               true, m_name);
        return;
    }
    // The folder is checked on disk at OK time, whether or not it was chosen through Browse.
    if (!QFileInfo(m_folder->text()).isDir()) {
        Refuse(QStringLiteral("Please select a valid Folder Location before clicking OK."), true,
               m_folder);
        return;
    }
    // The selection becomes m_categoryId only once every check has passed.
    m_categoryId = SelectedCategoryId();
    QDialog::accept();
}

} // namespace skyloom
