#include "AlternatingFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace skyloom::platform {

QString AlternatingFile::Next(const QString& path, QString* error) {
    const QFileInfo file(path);
    const auto nameOf = [&file](int turn) {
        return QStringLiteral("%1/%2-%3.%4")
            .arg(file.absolutePath(), file.completeBaseName())
            .arg(turn)
            .arg(file.suffix());
    };
    // The desktop holds the name handed out last, perhaps by an earlier run of Skyloom, and
    // would take that name again for the picture it already shows: hand out the other one, the
    // name that is missing or whose picture is the older.
    const QFileInfo first(nameOf(1)), second(nameOf(2));
    if (!first.exists())
        m_turn = 1;
    else if (!second.exists())
        m_turn = 2;
    else if (first.lastModified() != second.lastModified())
        m_turn = first.lastModified() < second.lastModified() ? 1 : 2;
    else
        m_turn = m_turn == 1 ? 2 : 1;
    const QString name = nameOf(m_turn);
    QFile::remove(name);
    // A link shares the file's current contents; the composer replaces the file by renaming a
    // new one over it, so the link keeps showing this wallpaper. Where the other name already
    // links to this very file (the same wallpaper handed over twice), a copy of its own keeps
    // the two names' times apart.
    const QByteArray source = QFile::encodeName(path);
    struct stat own = {}, other = {};
    const bool shared =
        ::stat(source.constData(), &own) == 0 &&
        ::stat(QFile::encodeName(nameOf(m_turn == 1 ? 2 : 1)).constData(), &other) == 0 &&
        own.st_ino == other.st_ino && own.st_dev == other.st_dev;
    if ((!shared && ::link(source.constData(), QFile::encodeName(name).constData()) == 0) ||
        QFile::copy(path, name))
        return name;
    *error = QStringLiteral("cannot make a second name for %1").arg(path);
    return QString();
}

void AlternatingFile::Withdraw(const QString& shown) {
    QFile::remove(shown);
}

} // namespace skyloom::platform
