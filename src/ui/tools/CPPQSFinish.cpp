/*
 * Shows the last QuickStart wizard page: the folders picked on earlier pages, a category to store
 * them in, and on a first run a queue-and-start option. Each time the page is shown,
 * initializePage copies the sheet's picked folders into m_folders, and the list widget reads its
 * rows from that copy through a provider. validatePage turns each folder into a record with every
 * format and subfolders on and passes the records to Save. Save runs CreateShortcuts on a worker
 * and sends each written row back through a ResultChannel to the status label and progress bar,
 * while a local event loop waits. The number written and the category name are then shown in a
 * message box.
 */
#include "CPPQSFinish.h"

#include "CPPQSShortcuts.h"
#include "CPSQuickStart.h"
#include "CXCategoriesCB.h"
#include "CXFolderLB.h"
#include "ToolWidgets.h"
#include "library/LibraryQueries.h"
#include "library/MessageReporter.h"
#include "library/NewShortcuts.h"
#include "library/TextHelpers.h"
#include "library/WorkerThreads.h"
#include "settings/CAppSettings.h"
#include "ui/widgets/CImageButton.h"
#include "ui/widgets/ExtMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>

namespace skyloom {

CPPQSFinish::CPPQSFinish(CPSQuickStart* sheet) : QWizardPage(sheet), m_sheet(sheet) {
    setObjectName(QStringLiteral("finishPage"));
    setTitle(QStringLiteral("Final Step - Save New Shortcuts"));
    m_intro = new QLabel(this);
    m_intro->setObjectName(QStringLiteral("introLabel"));
    m_intro->setWordWrap(true);
    m_listLabel = new QLabel(this);
    m_listLabel->setObjectName(QStringLiteral("listLabel"));
    m_list = new CXFolderLB(this);
    m_list->setObjectName(QStringLiteral("pickedList"));
    m_list->setAccessibleName(QStringLiteral("Selected Shortcuts"));
    m_list->SetProvider(
        [this](int index) { return m_folders.IsValid(index) ? &m_folders.At(index) : nullptr; });
    m_listLabel->setBuddy(m_list);
    m_list->setMinimumWidth(220);
    m_categoryText = new QLabel(
        QStringLiteral("Skyloom organizes Shortcuts using Categories.  Choose a category that "
                       "best represents the new Shortcuts.  You can click on the 'Manage "
                       "Categories' button to create or edit categories."),
        this);
    m_categoryText->setObjectName(QStringLiteral("categoryText"));
    m_categoryText->setWordWrap(true);
    m_category = new CXCategoriesCB(this);
    m_category->setObjectName(QStringLiteral("categoryCombo"));
    m_category->setAccessibleName(QStringLiteral("Category"));
    m_manageCategories = MakePictureButton(
        this, "manageCategoriesButton", QStringLiteral("categories"),
        QStringLiteral("Manage Categories"), sheet->Settings()->m_bShowTooltips != 0);
    m_queue = new QCheckBox(
        QStringLiteral("Queue Shortcuts and Start Slideshow when finished (Recommended)."), this);
    m_queue->setObjectName(QStringLiteral("queueCheck"));
    m_queue->setAccessibleName(QStringLiteral("Queue Shortcuts and Start Slideshow"));
    m_status = MakePlainLabel(this, "statusLabel", QStringLiteral("Status"));
    // Room for "Creating Shortcut:" and the name below it, so that nothing moves as rows go by.
    m_status->setMinimumHeight(2 * m_status->fontMetrics().lineSpacing());
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_progress = MakeProgressBar(this);

    auto* right = new QVBoxLayout;
    right->addWidget(m_categoryText);
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(m_category, 1);
    categoryRow->addWidget(m_manageCategories);
    right->addLayout(categoryRow);
    right->addWidget(m_queue);
    right->addStretch(1);
    right->addWidget(m_status);
    right->addWidget(m_progress);
    auto* left = new QVBoxLayout;
    left->addWidget(m_listLabel);
    left->addWidget(m_list, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addLayout(columns, 1);

    connect(m_manageCategories, &QAbstractButton::clicked, this, [this] {
        // The sheet is told only when the categories dialog reports a change.
        if (m_category->ManageCategories(m_sheet->Settings()))
            m_sheet->SetCategoriesChanged();
    });

    // Opening.
    const CAppSettings* settings = sheet->Settings();
    m_category->Fill(settings->GetDatabasePath());
    // The default category is chosen once, at construction; initializePage does not touch the
    // combo, so a choice the user made survives going Back and returning.
    m_category->SelectId(settings->m_nDefaultCategoryId);
    // Read here so that ChosenCategoryId has a value before Finish is pressed.
    m_categoryId = m_category->SelectedId();
}

bool CPPQSFinish::QueueAndStart() const {
    // On any run that is not the first, the checkbox is hidden and its state is ignored.
    return m_sheet->FirstRun() && m_queue->isChecked();
}

void CPPQSFinish::initializePage() {
    m_intro->setText(QStringLiteral(
        "Final Step: Review your selected Shortcuts, choose a Category to store the new "
        "Shortcuts and click on the 'Finish' button when ready.  After a few moments the "
        "QuickStart Wizard will create and add the Shortcuts to the database so they will be "
        "available for use in your Desktop Wallpaper Slideshows."));
    m_folders = m_sheet->Picked();
    m_list->clear();
    for (int i = 0; i < m_folders.Size(); ++i)
        m_list->AddFolder(m_folders.At(i).name, i);
    // The first row is selected so the list starts with a current folder.
    m_list->SelectRow(0);
    m_listLabel->setText(QStringLiteral("%1 Selected")
                             .arg(FormatCount(QStringLiteral("Shortcut"), m_folders.Size())));
    // The checkbox is shown, and checked by default, only on a first run.
    m_queue->setVisible(m_sheet->FirstRun());
    m_queue->setChecked(m_sheet->FirstRun());
    m_categoryText->setText(
        QStringLiteral("Skyloom organizes Photo Folder Shortcuts using Categories.  Choose a "
                       "category that best represents the %1.  You can click on the 'Manage "
                       "Categories' button to create or edit categories.")
            .arg(FormatCount(QStringLiteral("new Shortcut"), m_folders.Size())));
}

bool CPPQSFinish::validatePage() {
    // The wizard's buttons are disabled while the save runs and enabled again afterwards.
    m_sheet->EnableButtons(false);
    m_categoryId = m_category->SelectedId();
    // The maximum is at least 1, because a range of (0, 0) would turn the bar into a busy
    // indicator when no folders are picked.
    m_progress->setRange(0, std::max(1, m_folders.Size()));
    m_progress->setValue(0);
    m_status->setText(QStringLiteral("Saving Shortcuts"));
    m_status->repaint(); // the window shows it before the first row is written
    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::vector<ShortcutRecord> records;
    records.reserve(std::size_t(m_folders.Size()));
    for (const FolderCandidate& c : m_folders.Items()) {
        ShortcutRecord record;
        record.catId = m_categoryId;
        record.name = c.name;
        record.folder = c.folder;
        // Every shortcut the wizard writes includes all four formats and subfolders.
        record.jpg = record.bmp = record.tiff = record.png = record.recursive = 1;
        record.numPhotos = c.photoCount;
        records.push_back(std::move(record));
    }
    m_created = Save(records);
    QApplication::restoreOverrideCursor();
    QString category;
    // The name is looked up by id; it stays empty when no category matches, for example when the
    // id is -1.
    for (const CategoryRecord& c : LoadCategories(m_sheet->Settings()->GetDatabasePath()))
        if (c.id == m_categoryId)
            category = c.name;
    m_progress->setValue(0);
    m_sheet->EnableButtons(true);
    m_status->setText(QStringLiteral("Done!"));
    if (!m_sheet->isVisible())
        return true; // the wizard was closed meanwhile (the program is ending)
    ExtMessageBox(
        QStringLiteral("Skyloom QuickStart Wizard"), this,
        QStringLiteral("%1 have been created and saved to the %2 category.")
            .arg(FormatCount(QStringLiteral("Photo Folder Shortcut"), m_created), category),
        MessageStyle::Ok | MessageStyle::IconInformation | MessageStyle::NoResourceLookup);
    // Always true, so Finish closes the wizard once the save has run.
    return true;
}

int CPPQSFinish::Save(const std::vector<ShortcutRecord>& records) {
    // The rows are written on a worker (one transaction: thousands take moments) while the
    // wizard shows each name and moves its bar, and answers meanwhile.
    const QString database = m_sheet->Settings()->GetDatabasePath();
    const auto showRow = [this](const QString& name) {
        m_status->setText(QStringLiteral("Creating Shortcut:\n") + name);
        m_progress->setValue(m_progress->value() + 1);
    };
    // Shared with the worker, which may outlive this call. -1 means no count was stored yet, and
    // the max below turns it into 0.
    auto created = std::make_shared<std::atomic<int>>(-1);
    QEventLoop saved;
    const auto channel = ResultChannel::Open();
    // showRow and saved live on Save's stack and are captured by reference; they are reached only
    // through calls posted to the channel, which stop being delivered once it is closed.
    const auto save = [channel, database, records, created, &showRow, &saved] {
        created->store(CreateShortcuts(
            database, records, ExistingMatch::Name, nullptr, [&](const ShortcutRecord& record) {
                // The name is copied into the posted call, because the record reference belongs to
                // CreateShortcuts and may not outlive the callback.
                channel->Post([&showRow, name = record.name] { showRow(name); });
            }));
        // Posted after the last row, so the loop ends once the count is stored.
        channel->Post([&saved] { saved.quit(); });
    };
    const WorkerThread worker = WorkerThread::Start("saving the shortcuts", save,
                                                    WorkerIo::Ordinary, ThreadPriority::Caller);
    // No worker to be had: written here, the rows shown once all are written.
    if (!worker.Started())
        save();
    // The loop delivers the channel's posted calls and other events, which keeps the window
    // responsive until saved.quit runs.
    saved.exec();
    // Ended early, as the program ends: the rows are its to finish, in a moment; what the worker
    // still says goes nowhere.
    channel->Close();
    // Waits at most two seconds for the worker before the count is read.
    worker.WaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(2));
    return std::max(0, created->load());
}

} // namespace skyloom
