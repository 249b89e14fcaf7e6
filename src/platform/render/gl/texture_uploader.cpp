#include "platform/render/gl/internal/texture_uploader.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace hw::gl {

namespace {

GLsync sync(void* fence) {
    return static_cast<GLsync>(fence);
}

// Waits for `fence` on the calling thread's context; false when it has not passed and
// `wait` is off. A fence GL cannot wait for counts as passed, so a texture never stays stale.
bool passed(void* fence, bool wait) {
    constexpr GLuint64 kSlice = 100'000'000;  // ns
    for (;;) {
        const GLenum status = glClientWaitSync(sync(fence), 0, wait ? kSlice : 0);
        if (status != GL_TIMEOUT_EXPIRED) return true;
        if (!wait) return false;
    }
}

}  // namespace

UploadJob::UploadJob(const GlTextureImage& target, int width, int height, render::FilterMode filter,
                     render::WrapMode wrap, std::shared_ptr<const render::TextureImage> image)
    : target_(target),
      width_(width),
      height_(height),
      filter_(filter),
      wrap_(wrap),
      image_(std::move(image)) {}

UploadJob::~UploadJob() {
    if (drawn_) glDeleteSync(sync(drawn_));
    if (uploaded_) glDeleteSync(sync(uploaded_));
}

bool UploadJob::drawable(bool wait) {
    if (!finished()) {
        if (!wait) return false;
        finished_.wait(false, std::memory_order_acquire);
    }
    return uploaded_ && passed(uploaded_, wait);
}

void UploadJob::run() {
    if (!cancelled_.load(std::memory_order_relaxed)) {
        // The renderer's earlier draws from this texture have to be done before it changes.
        passed(drawn_, true);
        result_ = uploadImage(target_, width_, height_, *image_, filter_, wrap_);
        uploaded_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    }
    glDeleteSync(sync(drawn_));
    drawn_ = nullptr;
    finish();
}

void UploadJob::finish() {
    // GL has copied the pixels by now: the producer may have its buffer back.
    image_.reset();
    finished_.store(true, std::memory_order_release);
    finished_.notify_all();
}

TextureUploader::TextureUploader(std::unique_ptr<GlContext> context)
    : context_(std::move(context)) {
    std::promise<std::string> started;
    std::future<std::string> error = started.get_future();
    thread_ = std::thread([this, &started] { work(started); });
    const std::string reason = error.get();
    if (!reason.empty()) {
        thread_.join();
        throw GlUnavailableError(reason);
    }
}

TextureUploader::~TextureUploader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Jobs that never started are dropped here, on the renderer's context.
    for (const std::shared_ptr<UploadJob>& job : queue_) {
        job->cancel();
        job->run();
    }
}

std::shared_ptr<UploadJob> TextureUploader::submit(
    const GlTextureImage& target, int width, int height, render::FilterMode filter,
    render::WrapMode wrap, std::shared_ptr<const render::TextureImage> image) {
    auto job = std::make_shared<UploadJob>(target, width, height, filter, wrap, std::move(image));
    job->drawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The worker waits for this fence from its own context, which cannot flush ours.
    glFlush();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void TextureUploader::work(std::promise<std::string>& started) {
    if (!context_->makeCurrent()) {
        started.set_value("the texture upload thread cannot make its shared context current");
        return;
    }
    started.set_value({});
    for (;;) {
        std::shared_ptr<UploadJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (stop_) break;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->run();
    }
    context_->releaseCurrent();
}

}  // namespace hw::gl
