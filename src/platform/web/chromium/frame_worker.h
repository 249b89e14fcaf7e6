#pragma once
// FrameWorker: decodes page frames on a thread of its own, so the protocol's I/O thread never
// waits for pixel work (a navigation's commit or a key's answer is not held up by a JPEG).
//
//   worker.submit(page.get(), std::move(base64), [sink] { return sink->spareFrameBuffer(); },
//                 [weak](bool ok, DecodedFrame& frame, std::string& jpeg, const std::string&
//                 error) { ... });
//
// Frames of one source that wait for the worker replace each other: only the newest is
// decoded (the handler of a replaced frame never runs), so a slow machine shows fewer frames
// instead of building a backlog. Handlers run on the worker thread, one at a time, in the
// order their frames were submitted.
//
// Threads: submit() from any thread. Ownership: the browser host owns its workers; stop()
// (or the destructor) drops waiting frames and joins the thread.

#include "platform/web/chromium/frame_decoder.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace hw::web::chromium {

class FrameWorker {
public:
    // `frame` is the decoded image (valid when `ok`), `jpeg` the base64 data it came from
    // (the handler may keep it), `error` why decoding failed.
    using Handler = std::function<void(bool ok, DecodedFrame& frame, std::string& jpeg,
                                       const std::string& error)>;

    FrameWorker();
    ~FrameWorker();
    FrameWorker(const FrameWorker&) = delete;
    FrameWorker& operator=(const FrameWorker&) = delete;

    // Gives a buffer to decode into (reused when large enough; may be empty).
    using BufferSource = std::function<std::vector<std::uint8_t>()>;

    // Queues base64 JPEG data of `source` for decoding. The buffer is taken from `buffer`
    // only when decoding starts, so a frame replaced while it waits holds none.
    void submit(const void* source, std::string base64, BufferSource buffer, Handler handler);
    void stop();

private:
    struct Job {
        const void* source;
        std::string base64;
        BufferSource buffer;
        Handler handler;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    FrameDecoder decoder_;  // worker thread only
    std::thread thread_;
};

}  // namespace hw::web::chromium
