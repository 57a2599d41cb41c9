#include "CommandWallpapers.h"

#include "ToolRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace skyloom::platform {
namespace {

constexpr char kXfconf[] = "xfconf-query";
constexpr char kXfceChannel[] = "xfce4-desktop";
// xfdesktop's image styles.
constexpr char kXfceCentred[] = "1";
constexpr char kXfceNone[] = "0";
// What an output shows around a picture smaller than itself (swaybg's own default is grey), as
// around the photo in the picture: black.
constexpr char kSwayFill[] = "#000000";

// A file name as one argument of a sway command. sway collapses runs of spaces, splits commands
// at ';' and ',' outside quotes, and expands the name with wordexp(3), which reads quotes, '$'
// and backquotes; so the name goes in double quotes with every ASCII character but letters,
// digits and "/._-" escaped by a backslash, which sway's parser keeps and wordexp removes.
// (A name that ends in a backslash cannot be passed; ours end in ".jpg".)
QString SwayArgument(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() < 128 && !c.isLetterOrNumber() && c != u'/' && c != u'.' && c != u'_' &&
            c != u'-')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

bool RunSwaymsg(const QStringList& arguments, QString* error) {
    QByteArray reply;
    if (RunTool(QStringLiteral("swaymsg"), arguments, error, &reply))
        return true;
    // swaymsg hands on what sway said as JSON on its standard output.
    const QJsonArray results = QJsonDocument::fromJson(reply).array();
    for (const QJsonValue result : results)
        if (const QString said = result.toObject().value(QStringLiteral("error")).toString();
            !said.isEmpty()) {
            *error += QStringLiteral(": ") + said;
            break;
        }
    return false;
}

} // namespace

bool UserCommandWallpaper::Run(const QString& argument, QString* error) {
    if (m_command.isEmpty()) {
        *error = QStringLiteral("SKYLOOM_SET_WALLPAPER_COMMAND is empty");
        return false;
    }
    return RunTool(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), m_command + QStringLiteral(" \"$1\""),
                    QStringLiteral("skyloom"), argument},
                   error, nullptr, m_command.section(u' ', 0, 0));
}

bool UserCommandWallpaper::Apply(const QString& path, QString* error) {
    return Run(path, error);
}
bool UserCommandWallpaper::Clear(QString* error) {
    return Run(QString(), error);
}

bool SwayWallpaper::Apply(const QString& path, QString* error) {
    return RunSwaymsg({QStringLiteral("output"), QStringLiteral("*"), QStringLiteral("bg"),
                       SwayArgument(path), QStringLiteral("center"), QLatin1String(kSwayFill)},
                      error);
}

bool SwayWallpaper::Clear(QString* error) {
    return RunSwaymsg({QStringLiteral("output"), QStringLiteral("*"), QStringLiteral("bg"),
                       QLatin1String(kSwayFill), QStringLiteral("solid_color")},
                      error);
}

bool SwayWallpaper::ApplyMonitors(const MonitorWallpapers& wallpapers, QString* error) {
    for (const MonitorWallpapers::Monitor& monitor : wallpapers.monitors)
        if (!RunSwaymsg({QStringLiteral("output"), u'"' + monitor.info.name + u'"',
                         QStringLiteral("bg"), SwayArgument(monitor.path), QStringLiteral("center"),
                         QLatin1String(kSwayFill)},
                        error))
            return false;
    return true;
}

QStringList XfceWallpaper::Backdrops(QString* error) {
    QByteArray listing;
    if (!RunTool(QLatin1String(kXfconf),
                 {QStringLiteral("-c"), QLatin1String(kXfceChannel), QStringLiteral("-l")}, error,
                 &listing))
        return {};
    QStringList prefixes;
    QSet<QString> seen;
    for (const QByteArray& line : listing.split('\n')) {
        const QString property = QString::fromUtf8(line).trimmed();
        if (!property.startsWith(QStringLiteral("/backdrop/")) ||
            !property.endsWith(QStringLiteral("/last-image")))
            continue;
        const QString prefix = property.left(property.size() - int(qstrlen("/last-image")));
        if (!seen.contains(prefix)) {
            seen.insert(prefix);
            prefixes << prefix;
        }
    }
    if (prefixes.isEmpty())
        *error = QStringLiteral("xfconf lists no backdrop");
    return prefixes;
}

bool XfceWallpaper::SetAll(const QString& key, const QString& type, const QString& value,
                           QString* error) {
    const QStringList backdrops = Backdrops(error);
    return !backdrops.isEmpty() && Set(backdrops, key, type, value, error);
}

bool XfceWallpaper::Set(const QStringList& backdrops, const QString& key, const QString& type,
                        const QString& value, QString* error) {
    for (const QString& backdrop : backdrops)
        if (!RunTool(QLatin1String(kXfconf),
                     {QStringLiteral("-c"), QLatin1String(kXfceChannel), QStringLiteral("-p"),
                      backdrop + u'/' + key, QStringLiteral("--create"), QStringLiteral("-t"), type,
                      QStringLiteral("-s"), value},
                     error))
            return false;
    return true;
}

bool XfceWallpaper::Apply(const QString& path, QString* error) {
    const QString shown = m_alternate.Next(path, error);
    if (shown.isEmpty())
        return false;
    if (SetAll(QStringLiteral("image-style"), QStringLiteral("int"), QLatin1String(kXfceCentred),
               error) &&
        SetAll(QStringLiteral("last-image"), QStringLiteral("string"), shown, error))
        return true;
    m_alternate.Withdraw(shown);
    return false;
}

bool XfceWallpaper::ApplyMonitors(const MonitorWallpapers& wallpapers, QString* error) {
    const QStringList backdrops = Backdrops(error);
    if (backdrops.isEmpty())
        return false;
    m_monitorAlternates.resize(wallpapers.monitors.size());
    for (std::size_t i = 0; i < wallpapers.monitors.size(); ++i) {
        const MonitorWallpapers::Monitor& monitor = wallpapers.monitors[i];
        // Every workspace of the monitor; a monitor xfdesktop has not listed yet gets its first
        // workspace's backdrop made.
        const QString tag = QStringLiteral("/monitor%1/").arg(monitor.info.name);
        QStringList own = backdrops.filter(tag);
        if (own.isEmpty())
            own << QStringLiteral("/backdrop/screen0/monitor%1/workspace0").arg(monitor.info.name);
        const QString shown = m_monitorAlternates[i].Next(monitor.path, error);
        if (shown.isEmpty())
            return false;
        if (!Set(own, QStringLiteral("image-style"), QStringLiteral("int"),
                 QLatin1String(kXfceCentred), error) ||
            !Set(own, QStringLiteral("last-image"), QStringLiteral("string"), shown, error)) {
            m_monitorAlternates[i].Withdraw(shown);
            return false;
        }
    }
    return true;
}

bool XfceWallpaper::Clear(QString* error) {
    return SetAll(QStringLiteral("image-style"), QStringLiteral("int"), QLatin1String(kXfceNone),
                  error);
}

} // namespace skyloom::platform
