// The rules of the source tree: the slideshow's layers build no widgets, only the platform
// layer talks to X11, Wayland, D-Bus or GSettings, and text reaches SQL only quoted.

#include "TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

struct Include {
    QString file;
    int line;
    QString header;
};

QList<Include> IncludesBelow(const QString& folder) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"));
    QList<Include> includes;
    QDirIterator it(QStringLiteral(SKYLOOM_SOURCE_DIR "/src/") + folder, {"*.h", "*.cpp"},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const auto match = pattern.match(QString::fromUtf8(file.readLine()));
            if (match.hasMatch())
                includes.append({file.fileName(), number, match.captured(1)});
        }
    }
    return includes;
}

// Whether a "%s" stands between a pair of single quotes of the line, as in "Name='%s'" or
// "LIKE '#%s#'".
bool HasQuotedPercentS(const QString& line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\'')
            quoted = !quoted;
        else if (quoted && line.mid(i, 2) == u"%s")
            return true;
    }
    return false;
}

bool IsWidgetsHeader(const QString& header) {
    static const QStringList widgets = [] {
        QStringList names;
        QDirIterator it(QStringLiteral(QT_WIDGETS_INCLUDE_DIR), QDir::Files);
        while (it.hasNext())
            names << QFileInfo(it.next()).fileName();
        return names;
    }();
    return header.startsWith("QtWidgets") || widgets.contains(header);
}

bool IsDesktopSessionHeader(const QString& header) {
    static const QRegularExpression desktop(
        QStringLiteral("^(X11/|xcb/|wayland-|[a-z0-9-]+-client-protocol\\.h$|QtDBus|QDBus|gio/"
                       "|glib|QtGui/qpa/|QtGui/private/|QX11Info)"));
    return desktop.match(header).hasMatch();
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT

private slots:
    void slideshowLayersBuildNoWidgets_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("library") << "library";
        QTest::newRow("engine") << "engine";
        QTest::newRow("composer") << "composer";
        QTest::newRow("settings") << "settings";
    }

    void slideshowLayersBuildNoWidgets() {
        QFETCH(QString, folder);
        QVERIFY(IsWidgetsHeader("QWidget")); // the header list was found
        for (const Include& include : IncludesBelow(folder))
            QVERIFY2(!IsWidgetsHeader(include.header), qPrintable(QString("%1:%2 includes %3")
                                                                      .arg(include.file)
                                                                      .arg(include.line)
                                                                      .arg(include.header)));
    }

    void onlyThePlatformTalksToTheSession() {
        for (const char* folder : {"library", "engine", "composer", "settings", "app", "ui"})
            for (const Include& include : IncludesBelow(folder))
                QVERIFY2(!IsDesktopSessionHeader(include.header),
                         qPrintable(QString("%1:%2 includes %3")
                                        .arg(include.file)
                                        .arg(include.line)
                                        .arg(include.header)));
    }

    void textReachesSqlQuoted() {
        // Text put between quotes in an SQL text goes in with "%q", which doubles its quotes,
        // never with "%s": the stored form's lack of quotes is no guard to rely on.
        QDirIterator it(QStringLiteral(SKYLOOM_SOURCE_DIR "/src/"), {"*.h", "*.cpp"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.fileName().contains("/platform/") || !file.open(QIODevice::ReadOnly))
                continue;
            int number = 0;
            while (!file.atEnd()) {
                ++number;
                const QString line = QString::fromUtf8(file.readLine());
                QVERIFY2(!HasQuotedPercentS(line) || line.trimmed().startsWith("//"),
                         qPrintable(QString("%1:%2").arg(file.fileName()).arg(number)));
            }
        }
    }
};

SKYLOOM_TEST_MAIN(TestLayers, QCoreApplication)
#include "tst_layers.moc"
