/*
 * Implements the main window, which owns the settings record, the slideshow engine, the tray icon
 * and four settings pages that share a pointer to that record. The constructor loads paths and
 * settings and builds the engine from them. It connects the engine's status, progress, pause and
 * error signals to the status line, buttons and tray, and arms a single-shot timer that starts the
 * slideshow 1.5 s later. Pages report edits through MarkChanged, which accumulates change bits and
 * enables Apply; Apply hands the bits and a settings snapshot to the engine, clears them and
 * saves. done() shuts the engine down once, whichever path closes the window.
 */
#include "CPSMainDialog.h"

#include "AutoStart.h"
#include "PageBar.h"
#include "SlideshowSetup.h"
#include "Version.h"
#include "engine/CSlideshowEngine.h"
#include "library/LibraryQueries.h"
#include "library/MessageReporter.h"
#include "platform/TrayHost.h"
#include "settings/SettingsSnapshot.h"
#include "ui/pages/CPPDLGBackground.h"
#include "ui/pages/CPPDLGOptions.h"
#include "ui/pages/CPPDLGShortcuts.h"
#include "ui/pages/CPPDLGWallpaperSettings.h"
#include "ui/pages/CXDesktopST.h"
#include "ui/pages/SettingsPage.h"
#include "ui/widgets/Artwork.h"
#include "ui/widgets/CDLGAbout.h"
#include "ui/widgets/ExtMessageBox.h"
#include "ui/widgets/HelpLinks.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace skyloom {

// Each page is given the address of m_settings, so the pages and the window read and write the
// same record.
CPSMainDialog::CPSMainDialog(QWidget* parent)
    : QDialog(parent), m_pageShortcuts(std::make_unique<CPPDLGShortcuts>(&m_settings)),
      m_pageWallpaperSettings(std::make_unique<CPPDLGWallpaperSettings>(&m_settings)),
      m_pageBackground(std::make_unique<CPPDLGBackground>(&m_settings)),
      m_pageOptions(std::make_unique<CPPDLGOptions>(&m_settings)) {
    setWindowTitle(QLatin1String(kApplicationTitle));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Paths and settings are loaded before the engine, because the engine's setup is derived from
    // both.
    m_startup = RunPathsAndSettings(m_settings);
    m_engine = std::make_unique<CSlideshowEngine>(SessionEngineSetup(m_settings, m_startup));
    if (m_settings.m_bClearOnStartup)
        m_engine->ClearWallpaper();
    WatchSessionMonitors(*m_engine);
    m_tray =
        std::make_unique<CTrayIcon>(Artwork::ApplicationIcon(), platform::CreateTrayHostWatch());
    BuildLayout();
    connect(m_engine.get(), &CSlideshowEngine::statusChanged, this,
            [this](const QString& status, const QString& tooltip) {
                // Every status change recomputes busy from the engine, so the command buttons and
                // the shortcuts page follow a build or refresh as it starts and as it ends.
                SetStatus(status);
                m_tray->SetTooltip(tooltip);
                const bool busy = m_engine->IsBuilding() || m_engine->IsRefreshing();
                EnableCommandButtons(!busy);
                m_pageShortcuts->SetBusy(busy);
            });
    connect(m_engine.get(), &CSlideshowEngine::progressChanged, this, &CPSMainDialog::ShowProgress);
    // Both previews draw an image background from the thumbnail, written on a worker.
    connect(m_pageBackground.get(), &CPPDLGBackground::thumbnailWritten, this, [this] {
        m_pageWallpaperSettings->Preview().SetImagePath(m_settings.GetBackgroundImagePath());
    });
    connect(m_engine.get(), &CSlideshowEngine::refreshFinished, m_pageShortcuts.get(),
            &CPPDLGShortcuts::PhotoRefreshFinished);
    connect(m_engine.get(), &CSlideshowEngine::pausedChanged, this,
            &CPSMainDialog::OnPausedChanged);
    connect(m_engine.get(), &CSlideshowEngine::unableToDisplay, this, [this] {
        ExtMessageBox(QStringLiteral("Skyloom"), this,
                      QStringLiteral("Skyloom is unable to display any queued background photos "
                                     "because of your current Wallpaper Settings\n(either "
                                     "minimum size or photo orientation).\n\nPlease adjust the "
                                     "Wallpaper Settings and click on the 'Apply' button to "
                                     "resume."),
                      MessageStyle::Ok | MessageStyle::IconInformation);
    });
    ConnectTrayAndHotkeys();
    // The tray starts in the unpaused state, with AutoQueue's flag from the settings;
    // OnPausedChanged keeps it current afterwards.
    m_tray->SetState(false, m_settings.m_bAutoQueue != 0);
    if (m_settings.m_bAlwaysShowTrayIcon)
        m_tray->Show();
    SetStatus(QStringLiteral("One moment please..."));
    WatchTheSession();

    // The start-up sequence fires once, 1.5 s after construction; the build timer is only prepared
    // here and, once started, builds the queue from the queued list current at that moment.
    m_startupTimer.setSingleShot(true);
    connect(&m_startupTimer, &QTimer::timeout, this, [this] { RunStartupSequence(); });
    m_startupTimer.start(1500);
    m_buildTimer.setSingleShot(true);
    connect(&m_buildTimer, &QTimer::timeout, this,
            [this] { m_engine->BuildQueue(m_settings.m_arrQueue); });
    // The engine gets its first settings snapshot, and the background thumbnail is requested,
    // before any page is initialized.
    ApplySettingsSnapshot();
    m_pageShortcuts->SetHost(this);
    m_pageOptions->SetHost(this);
    m_pageWallpaperSettings->SetHost(this);
    m_pageBackground->SetHost(this);
    // All four pages have their host before any of them is initialized.
    for (SettingsPage* page : {static_cast<SettingsPage*>(m_pageShortcuts.get()),
                               static_cast<SettingsPage*>(m_pageWallpaperSettings.get()),
                               static_cast<SettingsPage*>(m_pageBackground.get()),
                               static_cast<SettingsPage*>(m_pageOptions.get())})
        page->Initialize();
}

CPSMainDialog::~CPSMainDialog() {
    // Shutdown is called here even when done() has already stopped the engine.
    m_engine->Shutdown();
    // The window's own controls go first; the members follow in their declared order.
    delete m_status;
    m_status = nullptr;
}

void CPSMainDialog::MarkChanged(unsigned changeBits, unsigned filterBits) {
    using namespace PendingChange;
    // Bits accumulate until Apply clears them. Queue or interval changes turn Apply on at once;
    // photo-option or background changes made during a build, a refresh or a busy page only set
    // m_applyEnabled, and a later EnableCommandButtons(true) turns the button on.
    m_pendingChanges |= changeBits;
    m_filterChanges |= filterBits;
    if (changeBits & (QueuedSet | Interval)) {
        m_applyEnabled = true;
        m_apply->setEnabled(true);
    }
    if (changeBits & (PhotoOptions | Background)) {
        m_applyEnabled = true;
        // Not while the queue is built or the shortcuts page is busy; it comes on after.
        if (!m_engine->IsBuilding() && !m_engine->IsRefreshing() && !m_pageShortcuts->IsBusy())
            m_apply->setEnabled(true);
    }
}

void CPSMainDialog::Apply() {
    m_apply->setEnabled(false);
    m_applyEnabled = false;
    SetStatus(QStringLiteral("Applying Changes"));
    // The pending bits go to the engine together with the settings snapshot and are then reset, so
    // the next Apply carries only later edits; the settings are saved after the engine has them.
    m_engine->Apply(SnapshotOf(m_settings), m_pendingChanges, m_filterChanges,
                    m_settings.m_arrQueue);
    m_pendingChanges = 0;
    m_filterChanges = 0;
    m_settings.Save();
    SetStatus(m_engine->StatusText());
}

bool CPSMainDialog::ConfirmExit() {
    // With the question turned off, the exit goes ahead without asking. The check box is saved
    // even when the answer is No, and only a Yes result returns true.
    if (!m_settings.m_bConfirmExit)
        return true;
    const int answer = ExtMessageBox(QLatin1String(kApplicationTitle), this,
                                     QStringLiteral("Are you sure you want to exit?"), 0x21000024);
    if (answer & MessageStyle::DontAskAgain) {
        m_settings.m_bConfirmExit = 0;
        m_settings.Save();
    }
    return (answer & MessageResult::ButtonMask) == MessageResult::Yes;
}

void CPSMainDialog::ExitSequence() {
    // A request made while closing, or a declined question, does nothing; otherwise reject() ends
    // in done(), which stops the slideshow.
    if (m_closing || !ConfirmExit())
        return;
    m_exit->setEnabled(false);
    m_tray->Hide();
    reject();
}

void CPSMainDialog::closeEvent(QCloseEvent* event) {
    // The close event is always ignored, so the close box alone never closes the window; with
    // minimize-on-close off it runs ExitSequence, which reaches done().
    event->ignore();
    if (m_closing)
        return;
    if (m_settings.m_bMinimizeOnClose)
        Minimize();
    else
        ExitSequence();
}

void CPSMainDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is swallowed, since QDialog would otherwise reject the dialog and so end the program.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CPSMainDialog::EnableCommandButtons(bool enable) {
    // On only while nothing is busy: the engine's build and refresh, the page's count.
    enable = enable && !m_engine->IsBuilding() && !m_engine->IsRefreshing() &&
             !m_pageShortcuts->IsCounting();
    for (QPushButton* button : {m_exit, m_minimize, m_pause})
        button->setEnabled(enable && !m_closing);
    m_apply->setEnabled(enable && m_applyEnabled && !m_closing);
}

void CPSMainDialog::ShowProgress(int value, int maximum) {
    // No work to show is an empty bar: a range of 0..0 would make Qt animate a busy bar for
    // ever.
    m_progress->setRange(0, std::max(1, maximum));
    // For example, (10, 40) fills a quarter of the bar, and (5, 0) shows an empty bar on 0..1.
    m_progress->setValue(maximum > 0 ? value : 0);
}

void CPSMainDialog::UpdateStatusText() {
    SetStatus(m_engine->StatusText());
}

void CPSMainDialog::MarkQueueChanged() {
    MarkChanged(PendingChange::QueuedSet);
}

void CPSMainDialog::StartQueueBuild() {
    m_engine->BuildQueue(m_settings.m_arrQueue);
}

void CPSMainDialog::RunAutoQueue() {
    skyloom::RunAutoQueue(*m_engine, m_settings);
    m_pageShortcuts->ShowAutoQueued();
}

void CPSMainDialog::RefreshPhotoInformation(int categoryId) {
    m_engine->Refresh(categoryId);
}

void CPSMainDialog::CategoriesChanged() {
    // Both pages list the categories; each reads them again when it is shown next.
    m_pageShortcuts->MarkCategoriesChanged();
    m_pageOptions->MarkCategoriesChanged();
    // AutoQueue never draws from a category that is gone (the tray and the start run it too).
    if (m_settings.m_nAutoQueueCategoryId != -1 &&
        !CategoryExists(m_settings.GetDatabasePath(), m_settings.m_nAutoQueueCategoryId)) {
        m_settings.m_nAutoQueueCategoryId = -1;
        m_settings.Save();
    }
}

void CPSMainDialog::AutoStartChanged(bool enabled) {
    SetAutoStart(enabled);
}

void CPSMainDialog::LiveOptionsChanged() {
    m_engine->SetLiveOptions(m_settings.m_bIdleOnly != 0, m_settings.m_nIdleSeconds,
                             m_settings.m_bPauseOnStartup != 0);
}

void CPSMainDialog::OnPausedChanged(bool paused) {
    // The Pause button names the action it will take, so a paused slideshow shows Resume; the tray
    // gets the same state.
    m_pause->setText(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    m_pause->setAccessibleName(m_pause->text());
    m_tray->SetState(paused, m_settings.m_bAutoQueue != 0);
}

void CPSMainDialog::ShowAbout() {
    CDLGAbout about(&m_settings, ProgramVersion(), this);
    about.exec();
}

void CPSMainDialog::done(int result) {
    // std::exchange runs the stop sequence on the first call only, and later calls go straight to
    // QDialog::done. The wallpaper is cleared when the settings say so or after /x set
    // m_clearAtExit, and a false result from Shutdown marks the workers abandoned for Main.
    if (!std::exchange(m_closing, true)) {
        emit closing();
        m_startupTimer.stop();
        m_buildTimer.stop();
        SetStatus(QStringLiteral("Shutting down..."));
        EnableCommandButtons(false);
        m_hotkeys->Unregister();
        m_workersAbandoned = !m_engine->Shutdown(m_settings.m_bClearOnExit || m_clearAtExit);
    }
    QDialog::done(result);
}

void CPSMainDialog::BuildLayout() {
    setObjectName(QStringLiteral("mainWindow"));
    setAccessibleName(windowTitle());
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kMinimumWidth, kMinimumHeight);

    // The page bar gets a callback that reports whether the engine is idle, that is, neither
    // building nor refreshing.
    m_pages = new PageBar(this,
                          {m_pageShortcuts.get(), m_pageWallpaperSettings.get(),
                           m_pageBackground.get(), m_pageOptions.get()},
                          [this] { return !m_engine->IsBuilding() && !m_engine->IsRefreshing(); });
    connect(m_pages, &PageBar::quickStartChosen, this, [this] { RunQuickStartWizard(); });
    connect(m_pages, &PageBar::aboutChosen, this, &CPSMainDialog::ShowAbout);
    // QuickStart's availability comes from a callback that is false while the shortcuts page is
    // busy.
    m_pages->SetQuickStartEnabled([this] { return !m_pageShortcuts->IsBusy(); });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAccessibleName(QStringLiteral("Progress"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    // The bar is two thirds of a text line high.
    m_progress->setMaximumHeight(fontMetrics().height() * 2 / 3);

    // The buttons, left to right; from the right edge they read Exit, Help, About, Apply,
    // Minimize, Pause.
    m_pause = AddButton(QStringLiteral("Pause"), "pauseButton");
    m_minimize = AddButton(QStringLiteral("Minimize"), "minimizeButton");
    m_apply = AddButton(QStringLiteral("Apply"), "applyButton");
    m_about = AddButton(QStringLiteral("About"), "aboutButton");
    m_help = AddButton(QStringLiteral("Help"), "helpButton");
    m_exit = AddButton(QStringLiteral("Exit"), "exitButton");
    m_apply->setEnabled(false);
    connect(m_pause, &QPushButton::clicked, this, [this] { m_engine->TogglePause(); });
    connect(m_minimize, &QPushButton::clicked, this, &CPSMainDialog::Minimize);
    connect(m_apply, &QPushButton::clicked, this, &CPSMainDialog::Apply);
    connect(m_about, &QPushButton::clicked, this, &CPSMainDialog::ShowAbout);
    // The help topic follows the page shown: the page's index is added to a fixed base.
    connect(m_help, &QPushButton::clicked, this,
            [this] { OpenHelpTopic(106 + m_pages->Current()); });
    // Exit behaves like the close box and minimizes instead when the settings say so.
    connect(m_exit, &QPushButton::clicked, this, [this] {
        if (m_settings.m_bMinimizeOnClose)
            Minimize();
        else
            ExitSequence();
    });

    auto* statusColumn = new QVBoxLayout;
    statusColumn->setSpacing(2);
    statusColumn->addWidget(m_status);
    statusColumn->addWidget(m_progress);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(statusColumn, 1);
    for (QPushButton* button : {m_pause, m_minimize, m_apply, m_about, m_help, m_exit})
        bottom->addWidget(button);
    auto* pagesRow = new QHBoxLayout;
    pagesRow->addWidget(m_pages->Bar());
    pagesRow->addWidget(m_pages->Stack(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pagesRow, 1);
    layout->addLayout(bottom);
    // Tab moves from the page bar through the buttons from left to right, Pause to Exit.
    setTabOrder(m_pages->Bar(), m_pause);
    QWidget* previous = m_pause;
    for (QPushButton* button : {m_minimize, m_apply, m_about, m_help, m_exit}) {
        setTabOrder(previous, button);
        previous = button;
    }
}

QPushButton* CPSMainDialog::AddButton(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(caption);
    // No button becomes the dialog's auto-default, so Return does not press whichever button has
    // the focus.
    button->setAutoDefault(false);
    return button;
}

void CPSMainDialog::ApplySettingsSnapshot() {
    m_engine->ApplySnapshot(SnapshotOf(m_settings));
    m_pageBackground->WriteThumbnailOf(BackgroundOf(m_settings));
}

void CPSMainDialog::SetStatus(const QString& text) {
    m_status->setText(text.trimmed());
    // Often set just before work that keeps the event loop waiting: the label is painted now,
    // as Qt would otherwise only post the repaint to the window.
    if (m_status->isVisible())
        m_status->repaint();
}

} // namespace skyloom
