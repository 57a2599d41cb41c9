#pragma once

#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace skyloom::test {

// The pixels of a picture alone, 32 bits each, without the colour space a tool tagged it with.
inline QImage Pixels(QImage image) {
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setColorSpace(QColorSpace());
    return image;
}

// What an X server's screen shows (its root window with every window on it), read with xwd and
// turned into PNG by ImageMagick in `folder`; null when either fails.
inline QImage ScreenPicture(const QString& folder, const QString& display = {}) {
    const QString dump = folder + "/screen.xwd";
    const QString png = folder + "/screen.png";
    QStringList xwd{"-root", "-silent", "-out", dump};
    if (!display.isEmpty())
        xwd << "-display" << display;
    if (QProcess::execute("xwd", xwd) != 0 ||
        QProcess::execute("convert", {"xwd:" + dump, png}) != 0)
        return {};
    return Pixels(QImage(png));
}

// The largest difference of one channel between two pictures, or 256 when their sizes differ.
// A desktop decodes the JPEG with its own library, so the same file may come out a step or two
// apart.
inline int LargestDifference(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size())
        return 256;
    const QImage p = Pixels(a), q = Pixels(b);
    int largest = 0;
    for (int y = 0; y < p.height(); ++y) {
        const QRgb* r = reinterpret_cast<const QRgb*>(p.constScanLine(y));
        const QRgb* s = reinterpret_cast<const QRgb*>(q.constScanLine(y));
        for (int x = 0; x < p.width(); ++x)
            largest = std::max({largest, std::abs(qRed(r[x]) - qRed(s[x])),
                                std::abs(qGreen(r[x]) - qGreen(s[x])),
                                std::abs(qBlue(r[x]) - qBlue(s[x]))});
    }
    return largest;
}

// Waits up to `ms` for the desktop to show a picture within `bound` of `expected` (a desktop
// draws its background a moment after it is told). Returns the last difference seen; `shown`
// keeps the last picture.
inline int WaitToShow(const std::function<QImage()>& read, const QImage& expected, int bound,
                      int ms, QImage* shown = nullptr) {
    QElapsedTimer timer;
    timer.start();
    int difference = 256;
    for (;;) {
        const QImage picture = read();
        difference = LargestDifference(picture, expected);
        if (shown)
            *shown = picture;
        if (difference <= bound || timer.elapsed() > ms)
            return difference;
        QTest::qWait(100);
    }
}

// Waits up to `ms` for `done` to hold; whether it did.
inline bool Waited(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Saves a screenshot of a real desktop as desktops/NAME.png in the build folder, to be looked at.
inline bool SaveDesktopShot(const QImage& shot, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + "/../desktops";
    QDir().mkpath(folder);
    return shot.save(folder + "/" + name + ".png");
}

} // namespace skyloom::test
