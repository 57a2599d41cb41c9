/*
 * Caches rendered backgrounds by size behind one mutex: For returns a stored picture or renders
 * one outside the lock, and Reset changes the look and bumps a generation so that renders begun
 * before it are not stored.
 */
#include "BackgroundCache.h"

#include "composer/CBackgroundRenderer.h"

#include <algorithm>

namespace skyloom {

void BackgroundCache::Reset(const BackgroundSettings& look) {
    // The old pictures are freed when this returns, after the lock is released.
    std::vector<QImage> old;
    {
        std::lock_guard lock(m_lock);
        m_look = look;
        ++m_generation;
        old.swap(m_pictures);
    }
}

QImage BackgroundCache::For(QSize size) {
    BackgroundSettings look;
    quint64 generation = 0;
    {
        std::lock_guard lock(m_lock);
        for (const QImage& picture : m_pictures)
            if (picture.size() == size)
                return picture;
        look = m_look;
        generation = m_generation;
    }
    // Rendered without the lock: an image background may take a while to decode.
    QImage picture = CBackgroundRenderer::RenderBackground(look, size);
    std::lock_guard lock(m_lock);
    // A Reset during the render changed the generation: the picture is returned but not kept under
    // the new look.
    if (generation == m_generation && !picture.isNull())
        m_pictures.push_back(picture);
    return picture;
}

void BackgroundCache::KeepOnly(const std::vector<QSize>& sizes) {
    std::vector<QImage> dropped;
    std::lock_guard lock(m_lock);
    for (QImage& picture : m_pictures)
        if (std::find(sizes.begin(), sizes.end(), picture.size()) == sizes.end())
            dropped.push_back(std::move(picture));
    // Moved-from images are null, so only the dropped ones are erased; dropped is freed after the
    // lock is released.
    std::erase_if(m_pictures, [](const QImage& picture) { return picture.isNull(); });
}

} // namespace skyloom
