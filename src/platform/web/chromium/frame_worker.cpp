/*
 * One thread takes jobs from a queue shared under `mutex_`, decodes each outside the lock and
 * passes the result to its handler, so submitters never wait for a decode.
 */
#include "platform/web/chromium/frame_worker.h"

#include <algorithm>

namespace hw::web::chromium {

// The thread starts at once and uses the other members, so `thread_` must stay declared last.
FrameWorker::FrameWorker() : thread_([this] { run(); }) {}

FrameWorker::~FrameWorker() {
    stop();
}

void FrameWorker::submit(const void* source, std::string base64, BufferSource buffer,
                         Handler handler) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        auto waiting = std::find_if(jobs_.begin(), jobs_.end(),
                                    [&](const Job& j) { return j.source == source; });
        // The replaced job keeps its place in the queue. A frame already being decoded has left
        // the queue, so a newer one of its source waits behind it.
        if (waiting != jobs_.end()) {
            // Not decoded yet: the newer frame takes its place.
            waiting->base64 = std::move(base64);
            waiting->buffer = std::move(buffer);
            waiting->handler = std::move(handler);
            return;
        }
        jobs_.push_back({source, std::move(base64), std::move(buffer), std::move(handler)});
    }
    wake_.notify_one();
}

void FrameWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    // Waits for a handler in progress, so a handler must not call stop().
    if (thread_.joinable()) thread_.join();
}

void FrameWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        DecodedFrame frame;
        // Taken without the lock, so the buffer source may block without holding up submit().
        if (job.buffer) frame.rgba = job.buffer();
        std::string error;
        const bool ok = decoder_.decodeBase64Jpeg(job.base64, frame, error);
        job.handler(ok, frame, job.base64, error);
    }
}

}  // namespace hw::web::chromium
