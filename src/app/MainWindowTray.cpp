// The main window's tray icon with its menu, the four global keys, and where minimizing and
// restoring take the window.

#include "CPSMainDialog.h"
#include "PageBar.h"
#include "engine/CSlideshowEngine.h"

#include <QApplication>
#include <QMenu>

namespace skyloom {
namespace {

// The global keys, with Ctrl and Alt.
constexpr int kHotkeyPause = 1061;
constexpr int kHotkeyResume = 1062;
constexpr int kHotkeyNext = 1063;
constexpr int kHotkeyPauseAndClear = 1064;

} // namespace

void CPSMainDialog::ConnectTrayAndHotkeys() {
    connect(m_tray.get(), &CTrayIcon::commandChosen, this, &CPSMainDialog::OnTrayCommand);
    // Started hidden in a tray that never came: the taskbar keeps the window instead.
    connect(m_tray.get(), &CTrayIcon::ready, this, [this](bool available) {
        if (!available && m_inTray && !isVisible() && !m_closing) {
            m_inTray = false;
            showMinimized();
        }
    });
    // The menu shows the state of the moment it opens (AutoQueue may have been switched).
    connect(m_tray->Menu(), &QMenu::aboutToShow, this,
            [this] { m_tray->SetState(m_engine->IsPaused(), m_settings.m_bAutoQueue != 0); });
    // A key another program holds is left out; the others still work.
    m_hotkeys = platform::CreateGlobalHotkeys();
    m_hotkeys->Register({{kHotkeyPause, 'p'},
                         {kHotkeyResume, 'r'},
                         {kHotkeyNext, 'n'},
                         {kHotkeyPauseAndClear, 'b'}});
    connect(m_hotkeys.get(), &platform::IGlobalHotkeys::pressed, this, [this](int id) {
        if (m_closing)
            return;
        if (id == kHotkeyPause)
            m_engine->Pause();
        else if (id == kHotkeyResume)
            m_engine->Resume();
        else if (id == kHotkeyNext)
            m_engine->Next();
        else if (id == kHotkeyPauseAndClear)
            m_engine->PauseAndClear();
    });
}

bool CPSMainDialog::MinimizesToTray() const {
    return m_settings.m_bMinimizeToTray && m_tray->Available();
}

void CPSMainDialog::Minimize() {
    if (MinimizesToTray()) {
        m_tray->Show();
        m_inTray = true;
        hide();
    } else {
        // Without a tray, hiding the window would leave no way back: the taskbar keeps it.
        showMinimized();
    }
}

void CPSMainDialog::RestoreWindow(KeepSize keep) {
    m_restored = true;
    if (keep == KeepSize::No) {
        showNormal();
        if (size() != QSize(kMinimumWidth, kMinimumHeight))
            resize(kMinimumWidth, kMinimumHeight);
    } else if (!isVisible() || isMinimized()) {
        // Back as it was, maximized perhaps.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    raise();
    activateWindow();
    if (!m_settings.m_bAlwaysShowTrayIcon)
        m_tray->Hide();
    m_inTray = false;
}

void CPSMainDialog::ShowAtStart() {
    if (!m_settings.m_bStartMinimized) {
        show();
        raise();
    } else if (m_settings.m_bMinimizeToTray && (m_tray->Waiting() || m_tray->Available())) {
        // The window stays hidden until the user restores it; if the tray waited for never
        // comes, it goes to the taskbar then.
        m_tray->Show();
        m_inTray = true;
    } else {
        showMinimized();
    }
}

void CPSMainDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The title bar's minimize box goes where the Minimize button goes. The window is hidden
    // once the window manager has finished minimizing it.
    // Not while a dialog of the window is open: it would stay behind, out of reach.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_closing &&
        MinimizesToTray() && !QApplication::activeModalWidget())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isMinimized() && isVisible() && !m_closing)
                    Minimize();
            },
            Qt::QueuedConnection);
}

void CPSMainDialog::TrayIconChanged(bool alwaysShown) {
    if (alwaysShown)
        m_tray->Show();
    else if (!m_inTray)
        m_tray->Hide(); // never the only way back to a hidden window
}

void CPSMainDialog::OnTrayCommand(CTrayIcon::Command command) {
    if (m_closing)
        return; // commands that arrive while the program ends are ignored
    using Command = CTrayIcon::Command;
    switch (command) {
    case Command::Restore:
        RestoreWindow();
        break;
    case Command::AutoQueue:
        m_pages->Show(0);
        RunAutoQueue();
        break;
    case Command::Pause:
        m_engine->Pause();
        break;
    case Command::Resume:
        m_engine->Resume();
        break;
    case Command::PauseAndClear:
        m_engine->PauseAndClear();
        break;
    case Command::Next:
        m_engine->Next();
        break;
    case Command::Clear:
        m_engine->ClearWallpaper();
        break;
    case Command::About:
        ShowAbout();
        break;
    case Command::Exit:
        ExitSequence();
        break;
    }
}

} // namespace skyloom
