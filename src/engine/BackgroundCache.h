#pragma once

#include "composer/RenderOptions.h"

#include <QImage>
#include <QSize>

#include <mutex>
#include <vector>

namespace skyloom {

// The backgrounds the photos are drawn over, one per size a change needs, rendered by the
// change job the first time it needs one, so that the window's thread never renders or decodes
// a screen-sized picture.
class BackgroundCache {
public:
    // The look of the backgrounds from now on; the pictures of the old one go (main thread).
    void Reset(const BackgroundSettings& look);
    // The background at the size, rendered now when there is none yet (worker).
    QImage For(QSize size);
    // Only the pictures of these sizes stay.
    void KeepOnly(const std::vector<QSize>& sizes);

private:
    std::mutex m_lock;
    BackgroundSettings m_look;
    quint64 m_generation = 0;
    std::vector<QImage> m_pictures;
};

} // namespace skyloom
