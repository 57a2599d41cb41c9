// Skyloom's sway backend against a real sway: headless, with a landscape output (HEADLESS-1,
// 1280x720) and a portrait one right of it (HEADLESS-2, 720x1280), read back with grim.
// `skyloom --compose ... --apply` shows the composed picture, a clear takes it away, each output
// shows its own photo, file names that sway's command language would misread arrive intact,
// and a Wayland compositor Skyloom does not know gets the file alone.

#include "HeadlessSway.h"
#include "ShownPicture.h"
#include "TestImages.h"
#include "TestMain.h"
#include "TestProcess.h"
#include "platform/commands/CommandWallpapers.h"

#include <QFile>
#include <QProcess>

#include <memory>

using namespace skyloom;

namespace {

// swaybg decodes the JPEG with gdk-pixbuf: a step or two from Qt's decoding of the same file.
constexpr int kBound = 6;
constexpr int kShowMs = 10000 * test::kSlow;

// A photo of one colour with a lighter frame, so that a wrong place shows too.
QImage Photo(int width, int height, QRgb colour) {
    QImage photo(width, height, QImage::Format_RGB32);
    photo.fill(0xFFF0F0F0u);
    for (int y = 8; y < height - 8; ++y)
        for (int x = 8; x < width - 8; ++x)
            photo.setPixel(x, y, colour);
    return photo;
}

} // namespace

class TestSwayDesktop : public QObject {
    Q_OBJECT

    std::unique_ptr<test::HeadlessSway> m_sway;
    QTemporaryDir m_home;

    QString Public(const QString& name) const { return m_sway->Public() + "/" + name; }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = test::UserEnvironment(m_home.path());
        m_sway->AddTo(env);
        env.insert("XDG_CURRENT_DESKTOP", "sway");
        env.remove("SKYLOOM_SET_WALLPAPER_COMMAND");
        return env;
    }

    int Skyloom(const QStringList& arguments, const QProcessEnvironment& env,
                QString* err = nullptr) {
        QProcess skyloom;
        skyloom.setProcessEnvironment(env);
        skyloom.start(SKYLOOM_BINARY, arguments);
        if (!skyloom.waitForFinished(60000 * test::kSlow))
            return -1;
        const QString said = QString::fromUtf8(skyloom.readAllStandardError());
        if (err)
            *err = said;
        return skyloom.exitStatus() == QProcess::NormalExit ? skyloom.exitCode() : -1;
    }

    int ShowsWithin(const QString& output, const QImage& expected) {
        return test::WaitToShow([&] { return m_sway->Screenshot(output); }, expected, kBound,
                                kShowMs);
    }

private slots:
    void initTestCase() {
        if (const QString missing = test::HeadlessSway::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        m_sway = std::make_unique<test::HeadlessSway>(
            QStringList{"HEADLESS-1 resolution 1280x720 position 0 0",
                        "HEADLESS-2 resolution 720x1280 position 1280 0"});
        QVERIFY2(m_sway->Running(), qPrintable(m_sway->Log()));
        // swaybg reads the wallpaper as the compositor's user.
        QFile::setPermissions(m_home.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
        qputenv("SWAYSOCK", m_sway->IpcSocket().toUtf8());
    }

    void composedWallpaperIsShownThenCleared() {
        QVERIFY(test::Quadrants(400, 300).save(Public("photo.png")));
        const QString wallpaper = Public("wallpaper.jpg");
        QString err;
        QCOMPARE(Skyloom({"--compose", Public("photo.png"), "--output", wallpaper, "--apply"},
                         Environment(), &err),
                 0);
        QVERIFY2(!err.contains("no supported desktop"), qPrintable(err));

        // Composed at the primary output's size and shown there pixel for pixel.
        const QImage composed(wallpaper);
        QCOMPARE(composed.size(), QSize(1280, 720));
        const int difference = ShowsWithin("HEADLESS-1", composed);
        QVERIFY2(difference <= kBound, qPrintable(QString::number(difference)));
        // The portrait output shows the same picture centred, on black (once swaybg has drawn
        // it too).
        QImage portrait;
        QVERIFY(test::Waited(
            [&] {
                portrait = m_sway->Screenshot("HEADLESS-2");
                return !portrait.isNull() && portrait.pixel(5, 5) == 0xFF000000u &&
                       portrait.pixel(714, 1274) == 0xFF000000u;
            },
            kShowMs));
        QCOMPARE(test::LargestDifference(portrait.copy(0, 280, 720, 720),
                                         composed.copy(280, 0, 720, 720)),
                 0);
        test::SaveDesktopShot(m_sway->Screenshot(), "sway-composed");

        platform::SwayWallpaper sway;
        QString error;
        QVERIFY2(sway.Clear(&error), qPrintable(error));
        QImage black(1280, 720, QImage::Format_RGB32);
        black.fill(Qt::black);
        QCOMPARE(ShowsWithin("HEADLESS-1", black), 0);
        QVERIFY(test::LargestDifference(m_sway->Screenshot("HEADLESS-1"), composed) > 100);
    }

    void eachOutputShowsItsOwnPhoto() {
        QVERIFY(Photo(480, 360, 0xFF2244CCu).save(Public("blue.png")));
        QVERIFY(Photo(360, 480, 0xFFCC2222u).save(Public("red.png")));
        const QString desktop = Public("desktop.jpg");
        QString err;
        QCOMPARE(Skyloom({"--compose", Public("blue.png"), "--compose", Public("red.png"),
                          "--monitors", "each", "--output", desktop, "--apply"},
                         Environment(), &err),
                 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));

        // Each output shows its own part, composed at its own size.
        const QImage first(Public("desktop-monitor1.jpg"));
        const QImage second(Public("desktop-monitor2.jpg"));
        QCOMPARE(first.size(), QSize(1280, 720));
        QCOMPARE(second.size(), QSize(720, 1280));
        QVERIFY2(ShowsWithin("HEADLESS-1", first) <= kBound, "HEADLESS-1");
        QVERIFY2(ShowsWithin("HEADLESS-2", second) <= kBound, "HEADLESS-2");
        const QImage whole = m_sway->Screenshot();
        test::SaveDesktopShot(whole, "sway-each-output");
        const QRgb left = whole.pixel(640, 300), right = whole.pixel(1280 + 360, 600);
        QVERIFY2(qBlue(left) > 150 && qRed(left) < 80, qPrintable(QColor(left).name()));
        QVERIFY2(qRed(right) > 150 && qBlue(right) < 80, qPrintable(QColor(right).name()));
    }

    void fileNamesReachSwaybgIntact_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("hue"); // each row a colour of its own
        QTest::newRow("runs of spaces") << "My  Skyloom   wallpaper.jpg" << 0;
        QTest::newRow("quotes") << "O'Brien's \"best\".jpg" << 50;
        QTest::newRow("command separators") << "one;two,three.jpg" << 100;
        QTest::newRow("expansions") << "$HOME `id` $(id) ~ *.jpg" << 150;
        QTest::newRow("backslash") << "back\\slash.jpg" << 200;
        QTest::newRow("not ASCII") << "Fotos Großmütter 写真.jpg" << 250;
    }

    void fileNamesReachSwaybgIntact() {
        QFETCH(QString, name);
        QFETCH(int, hue);
        QImage picture(1280, 720, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(hue, 200, 200));
        const QString folder = Public("odd folder $x");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/" + name;
        QVERIFY(picture.save(path, "PNG"));
        platform::SwayWallpaper sway;
        QString error;
        QVERIFY2(sway.Apply(path, &error), qPrintable(error));
        QVERIFY2(ShowsWithin("HEADLESS-1", picture) == 0, qPrintable(m_sway->Log()));
    }

    void unknownCompositorGetsTheFileAlone() {
        // What sway shows now stays.
        QImage before(1280, 720, QImage::Format_RGB32);
        before.fill(0xFF336699u);
        QVERIFY(before.save(Public("before.png")));
        platform::SwayWallpaper sway;
        QString error;
        QVERIFY2(sway.Apply(Public("before.png"), &error), qPrintable(error));
        QCOMPARE(ShowsWithin("HEADLESS-1", before), 0);

        QProcessEnvironment env = Environment();
        env.remove("SWAYSOCK");
        env.insert("XDG_CURRENT_DESKTOP", "Hyprland");
        QVERIFY(test::Quadrants(400, 300).save(Public("photo2.png")));
        QString err;
        QCOMPARE(Skyloom({"--compose", Public("photo2.png"), "--output", Public("unknown.jpg"),
                          "--apply"},
                         env, &err),
                 0);
        QVERIFY(QFile::exists(Public("unknown.jpg")));
        const QString message = "skyloom: no supported desktop found; the wallpaper file is "
                                "written but not applied";
        QCOMPARE(err.count(message), 1);
        QTest::qWait(500);
        QCOMPARE(test::LargestDifference(m_sway->Screenshot("HEADLESS-1"), before), 0);
    }
};

SKYLOOM_TEST_MAIN(TestSwayDesktop, QCoreApplication)
#include "tst_sway_desktop.moc"
