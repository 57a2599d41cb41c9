/*
 * Runs thumbnail writes one at a time: Write starts a worker or parks the request, and the worker
 * posts Done back through the result channel, which starts the parked request or emits written.
 */
#include "ThumbnailWriter.h"

#include "composer/CBackgroundRenderer.h"

namespace skyloom {

ThumbnailWriter::ThumbnailWriter(QObject* parent) : QObject(parent) {}

ThumbnailWriter::~ThumbnailWriter() {
    m_channel->Close();
}

void ThumbnailWriter::Write(const BackgroundSettings& settings, const QString& path) {
    Request request{settings, path};
    // A newer request replaces any parked one: while A is written, B and then C leave only C to
    // follow.
    if (m_writing)
        m_next = std::move(request);
    else
        Start(std::move(request));
}

void ThumbnailWriter::Start(Request request) {
    m_writing = true;
    const auto write = [this, channel = m_channel, request] {
        CBackgroundRenderer::WriteBackgroundThumbnail(request.settings, request.path);
        channel->Post([this, path = request.path] { Done(path); });
    };
    // No worker to be had: written here, the window waiting for it.
    if (!WorkerThread::Start("writing the background thumbnail", write).Started())
        write();
}

void ThumbnailWriter::Done(const QString& path) {
    m_writing = false;
    if (m_next) {
        Request next = std::move(*m_next);
        m_next.reset();
        Start(std::move(next));
        return;
    }
    emit written(path);
}

} // namespace skyloom
