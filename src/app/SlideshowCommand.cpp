/*
 * Runs the slideshow as a console process. It loads the settings and startup paths and builds the
 * engine from them. Each new status goes to stdout and the paused notice to stderr. A termination
 * signal or a remote quit ends the Qt event loop. Remote messages are answered through a
 * RemoteTarget whose lambdas capture locals by reference; the handler is cleared once exec
 * returns.
 */
#include "SlideshowCommand.h"

#include "CSingleInstance.h"
#include "EndProcess.h"
#include "PathsAndSettings.h"
#include "RemoteCommands.h"
#include "SlideshowSetup.h"
#include "TerminationSignals.h"
#include "library/WorkerThreads.h"
#include "settings/CAppSettings.h"

#include <QCoreApplication>

#include <cstdio>

namespace skyloom {

int RunSlideshow(CSingleInstance& instance) {
    CAppSettings settings;
    const StartupPaths startup = RunPathsAndSettings(settings);

    CSlideshowEngine engine(SessionEngineSetup(settings, startup));
    engine.ApplySnapshot(SnapshotOf(settings));
    if (settings.m_bClearOnStartup)
        engine.ClearWallpaper();
    WatchSessionMonitors(engine);

    QString shown;
    QObject::connect(&engine, &CSlideshowEngine::statusChanged, &engine,
                     [&shown](const QString& status) {
                         // Repeats are dropped; shown holds the last status printed.
                         if (status == shown)
                             return;
                         shown = status;
                         std::printf("%s\n", qUtf8Printable(status));
                         // Flushed at once so a reader of a piped stdout sees each line as it
                         // comes.
                         std::fflush(stdout);
                     });
    QObject::connect(&engine, &CSlideshowEngine::unableToDisplay, &engine, [] {
        std::fprintf(stderr, "skyloom: no queued photo passes the Wallpaper Settings (minimum "
                             "size or photo orientation); the slideshow is paused\n");
    });
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested,
                     QCoreApplication::instance(), &QCoreApplication::quit);

    // While true, shuttingDown tells remote messages that the process is on its way out.
    bool ending = false;
    bool clearAtExit = false;
    RemoteTarget target;
    target.engine = &engine;
    target.quit = [&](bool exitSwitch) {
        if (exitSwitch) {
            // "/x": the exit question is not asked again, and the wallpaper goes.
            settings.m_bConfirmExit = 0;
            settings.Save();
            engine.Pause();
            clearAtExit = true; // once the workers have ended: no change can come after it
        }
        ending = true;
        QCoreApplication::quit();
    };
    target.shuttingDown = [&ending] { return ending; };
    instance.SetHandler([&target](const QByteArray& bytes) {
        return AnswerInstanceMessage(DecodeInstanceMessage(bytes), target);
    });

    if (settings.m_bAutoQueue)
        RunAutoQueue(engine, settings);
    else
        engine.BuildQueue(settings.m_arrQueue);
    QCoreApplication::exec();
    // Also covers a quit that came from a termination signal rather than the remote path.
    ending = true;
    instance.SetHandler({});
    // The wallpaper is cleared if the settings or "/x" asked for it. If the engine's shutdown
    // fails, or the workers are still running after 100 ms, the process ends at once with status
    // 0.
    if (!engine.Shutdown(settings.m_bClearOnExit || clearAtExit) ||
        !WaitForWorkers(std::chrono::steady_clock::now() + std::chrono::milliseconds(100)))
        EndProcessNow(instance, 0);
    return 0;
}

} // namespace skyloom
