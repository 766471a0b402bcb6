#pragma once

#include "render/host.h"

#include <QImage>
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <functional>

namespace vistarel::render {

// Writes frame pictures as JPEG files (quality 80) on the worker threads while the caller
// goes on with the next frames. The caller decides every file name and list line in
// order, so the result is the same as writing one frame after the other. At most a few
// frames are in flight at once; while the caller waits for room it keeps the host alive
// (pumpIfDue). A frame that cannot be written (a full disk) sets failed(), which the caller
// checks as it goes. Used on the host's thread.
class FrameWriter
{
public:
    explicit FrameWriter(Host& host);
    ~FrameWriter(); // waits for every queued frame
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Queues a frame: `produce` runs on a worker thread and returns the picture written
    // to `path`. It must only read data that nothing changes meanwhile.
    void submit(const QString& path, std::function<QImage()> produce);
    // Waits until every queued frame is on disk.
    void finish();
    // Whether a frame written so far could not be written.
    bool failed() const { return m_failed.load(); }

private:
    void waitForOne();

    Host& m_host;
    QSemaphore m_done;
    int m_pending = 0;
    int m_maxPending;
    std::atomic<bool> m_failed{false};
};

// Encodes and writes one frame picture as the export does (JPEG, quality 80). Returns
// false when the file cannot be written. Any thread.
bool writeFramePicture(const QImage& picture, const QString& path);

} // namespace vistarel::render
