#pragma once
// TextureUploader: a worker thread with a GL context of its own that shares objects with the
// renderer's, so that the images of streaming textures (web page frames, one after another)
// are copied into GL off the main thread.
//
// The main thread hands over a job: a GL texture that nothing draws from now (the back image
// of a double-buffered texture), the texture's image, leased (render::Texture::leaseImage,
// so the producer never gets that buffer back while it is read), and a fence placed after the
// draws that read the GL texture before. The worker waits for that fence, uploads the image
// and its levels, drops the lease as soon as GL has copied it, and places a fence of its own.
// The main thread swaps the two images once that fence has passed (UploadJob::drawable), so
// it draws the previous image until the new one is complete and never waits for an upload.
// In the frame: jobs are handed over and swapped in by GpuCache::texture, which the renderer
// calls for every mesh renderer's textures at the start of its render step, before any draw.
//
// Ownership: the GPU cache owns the uploader and its jobs; a job is shared with the worker
// until the worker is done with it. Destroying the uploader drops the queued jobs, waits for
// the one being uploaded and joins the thread, on the renderer's thread with its context
// current. Jobs are created and read on that thread only; a job's fences are deleted by
// whichever thread lets go of it last (sync objects belong to both contexts).

#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/internal/texture_image_upload.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace hw::gl {

class UploadJob {
public:
    UploadJob(const GlTextureImage& target, int width, int height, render::FilterMode filter,
              render::WrapMode wrap, std::shared_ptr<const render::TextureImage> image);
    ~UploadJob();
    UploadJob(const UploadJob&) = delete;
    UploadJob& operator=(const UploadJob&) = delete;

    // Whether the image is complete in GL and may be drawn; with `wait`, blocks until then.
    // False for a job dropped without an upload. Renderer's thread.
    bool drawable(bool wait);
    // The worker is done with the job (uploaded or dropped): its GL texture may be deleted.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // The job is dropped if it has not started yet.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }

    // What the GL texture holds once the job is drawable.
    const GlTextureImage& target() const { return target_; }
    const ImageUploadResult& result() const { return result_; }

private:
    friend class TextureUploader;
    void run();     // worker
    void finish();  // worker

    GlTextureImage target_;
    int width_, height_;
    render::FilterMode filter_;
    render::WrapMode wrap_;
    std::shared_ptr<const render::TextureImage> image_;
    void* drawn_ = nullptr;     // fence after the main thread's draws from the target
    void* uploaded_ = nullptr;  // fence after the worker's upload
    ImageUploadResult result_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
};

class TextureUploader {
public:
    // Starts the thread with `context` (made by GlContext::createShared). Throws
    // GlUnavailableError when the context cannot be made current there.
    explicit TextureUploader(std::unique_ptr<GlContext> context);
    ~TextureUploader();
    TextureUploader(const TextureUploader&) = delete;
    TextureUploader& operator=(const TextureUploader&) = delete;

    // Queues the upload of `image` into `target` (which nothing may draw from until the job
    // is drawable). Renderer's thread, its context current.
    std::shared_ptr<UploadJob> submit(const GlTextureImage& target, int width, int height,
                                      render::FilterMode filter, render::WrapMode wrap,
                                      std::shared_ptr<const render::TextureImage> image);

private:
    void work(std::promise<std::string>& started);

    std::unique_ptr<GlContext> context_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<UploadJob>> queue_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace hw::gl
