// The main window's start-up sequence and QuickStart run, what a later start asks of it, and
// the end of the session.

#include "CPSMainDialog.h"
#include "PageBar.h"
#include "engine/CSlideshowEngine.h"
#include "library/CShortcutsTable.h"
#include "ui/pages/CPPDLGShortcuts.h"
#include "ui/tools/CPSQuickStart.h"
#include "ui/widgets/CDLGGettingStarted.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSessionManager>

namespace skyloom {

void CPSMainDialog::WatchTheSession() {
    // The log-in starts the program through its autostart entry; a session manager that also
    // restored it would start a second copy.
    if (qGuiApp) {
        const auto never = [](QSessionManager& manager) {
            manager.setRestartHint(QSessionManager::RestartNever);
        };
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, never);
        connect(qGuiApp, &QGuiApplication::saveStateRequest, this, never);
    }
    QCoreApplication::instance()->installEventFilter(this);
}

void CPSMainDialog::RunStartupSequence() {
    // A new library, or one without shortcuts, starts with the QuickStart wizard; when it
    // queued shortcuts and applied them, the slideshow is already on its way.
    bool any = false;
    if (!m_startup.newDatabase) {
        CShortcutsTable shortcuts(m_settings.GetDatabasePath());
        any = shortcuts.Open() && shortcuts.Count("SELECT COUNT(*) FROM Shortcuts;") > 0;
        shortcuts.Close();
    }
    if (!any && RunQuickStartWizard() == 1) {
        m_startup.newDatabase = false;
        return;
    }
    m_startup.newDatabase = false;
    if (m_closing)
        return;
    SetStatus(QStringLiteral("Initializing Skyloom..."));
    if (m_settings.m_bAutoQueue)
        RunAutoQueue();
    else
        m_buildTimer.start(1000);
}

int CPSMainDialog::RunQuickStartWizard() {
    // Not while the queue is built or the photos recounted: the wizard's queue-and-start and
    // the page's lists would meet that work half done. The page's button is off then too.
    if (m_closing || m_inQuickStart || m_pageShortcuts->IsBusy())
        return 0;
    const QScopedValueRollback running(m_inQuickStart, true);
    m_pages->Show(0);
    // The slideshow waits while the wizard runs, unless it is already held.
    const bool pausedHere =
        !m_engine->IsBuilding() && !m_engine->IsPaused() && !m_engine->IsAutoPaused();
    if (pausedHere)
        m_engine->Pause();
    bool firstRun = m_startup.newDatabase;
    if (!firstRun) {
        CShortcutsTable shortcuts(m_settings.GetDatabasePath());
        firstRun = !shortcuts.Open() || shortcuts.Count("SELECT COUNT(*) FROM Shortcuts;") == 0;
    }
    CPSQuickStart wizard(&m_settings, this);
    wizard.SetFirstRun(firstRun);
    const int ended = wizard.exec();
    if (m_closing)
        return 0; // the program ends; nothing more to show
    int result = 0;
    if (ended != QDialog::Accepted) {
        if (firstRun) {
            CDLGGettingStarted help(this);
            help.exec();
        }
    } else {
        m_pageShortcuts->ShowWizardResult(wizard.ChosenCategoryId(), wizard.CategoriesChanged());
        CategoriesChanged();
        if (wizard.QueueAndStart()) {
            SetStatus(QStringLiteral("Queueing Wallpaper Photos..."));
            m_pageShortcuts->ClearQueue();
            m_pageShortcuts->AddAllToQueue();
            Apply();
            result = 1;
        }
    }
    if (pausedHere && !m_closing)
        m_engine->Resume();
    if (!m_closing && isVisible()) {
        activateWindow();
        raise();
    }
    return result;
}

void CPSMainDialog::ShowFromRemote(const QString& activationToken) {
    // On Wayland the token lets the window take the focus; Qt reads it from the environment
    // when the window asks for it. X11 window managers take the raise as it is.
    if (!activationToken.isEmpty() && QGuiApplication::platformName() == u"wayland")
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    // Only back and to the front: a size the user chose stays.
    RestoreWindow(KeepSize::Yes);
}

void CPSMainDialog::ExitWithoutQuestion(bool exitSwitch) {
    m_tray->Hide();
    if (m_closing)
        return;
    if (exitSwitch) {
        m_settings.m_bConfirmExit = 0;
        m_settings.Save();
        m_engine->Pause();
        m_clearAtExit = true; // once the workers have ended: no change can come after it
    }
    reject();
}

void CPSMainDialog::EndSession() {
    if (m_closing)
        return;
    emit closing(); // no box may follow the ones closed now
    CloseOpenDialogs(this);
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close(); // an open menu, each level of it
    m_tray->Hide();
    reject();
}

void CPSMainDialog::CloseOpenDialogs(const QWidget* keep) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog && dialog != keep && dialog->isVisible())
            dialog->reject();
}

bool CPSMainDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !m_closing)
        EndSession();
    return false;
}

} // namespace skyloom
