#pragma once

#include "library/PhotoEntry.h"

#include <QRegularExpression>

namespace skyloom::test {

// Measures a queue entry whose path says its size ("/photos/640x480.jpg"); false, as for a file
// that is no picture, when it says none.
inline bool MeasureSizeInName(PhotoEntry& e) {
    static const QRegularExpression size("(\\d+)x(\\d+)");
    const auto match = size.match(e.path);
    if (!match.hasMatch())
        return false;
    e.width = match.captured(1).toInt();
    e.height = match.captured(2).toInt();
    e.orientation = e.width < e.height ? 1 : 2; // a square photo is landscape
    return true;
}

} // namespace skyloom::test
