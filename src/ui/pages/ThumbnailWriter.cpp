#include "ThumbnailWriter.h"

#include "composer/CBackgroundRenderer.h"
#include "library/WorkerThreads.h"

namespace skyloom {

ThumbnailWriter::ThumbnailWriter(QObject* parent) : QObject(parent) {}

ThumbnailWriter::~ThumbnailWriter() {
    if (m_thread.joinable())
        m_thread.join();
}

void ThumbnailWriter::Write(const BackgroundSettings& settings, const QString& path) {
    Request request{settings, path};
    if (m_thread.joinable())
        m_next = std::move(request);
    else
        Start(std::move(request));
}

void ThumbnailWriter::Start(Request request) {
    m_thread = StartWorkerThread("writing the background thumbnail", [this, request] {
        CBackgroundRenderer::WriteBackgroundThumbnail(request.settings, request.path);
        QMetaObject::invokeMethod(
            this, [this, path = request.path] { Done(path); }, Qt::QueuedConnection);
    });
    if (!m_thread.joinable()) {
        // No worker to be had: written here, the window waiting for it.
        CBackgroundRenderer::WriteBackgroundThumbnail(request.settings, request.path);
        QMetaObject::invokeMethod(
            this, [this, path = request.path] { Done(path); }, Qt::QueuedConnection);
    }
}

void ThumbnailWriter::Done(const QString& path) {
    if (m_thread.joinable())
        m_thread.join();
    if (m_next) {
        Request next = std::move(*m_next);
        m_next.reset();
        Start(std::move(next));
        return;
    }
    emit written(path);
}

} // namespace skyloom
