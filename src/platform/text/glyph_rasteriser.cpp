/*
 * Makes images of single glyphs, on the calling thread through rasteriseGlyph or on worker threads
 * that share one queue. A job passes from queue() to run(), which finds the worker's own face and
 * rasterises, then into finished_, which take() empties. mutex_ guards the queue, the finished
 * images, busy_ and stopping_; FreeType works outside the lock, on objects belonging to one
 * worker. A glyph that cannot be made still yields an image, one without pixels, so a job that is
 * run has a result for its key.
 */
#include "platform/text/internal/glyph_rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdlib>

namespace hw::text {
namespace {

// The bitmap strike of a colour font nearest to `size` pixels per em.
int nearestStrike(FT_Face face, int size) {
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const auto distance = [&](int s) {
            // y_ppem is 26.6 fixed point, so 6976 >> 6 gives 109 pixels per em.
            return std::abs(static_cast<int>(face->available_sizes[s].y_ppem >> 6) - size);
        };
        // The strict comparison keeps the earlier strike on a tie: for size 30 with strikes 20 and
        // 40, the first listed wins.
        if (distance(i) < distance(best)) best = i;
    }
    return best;
}

}  // namespace

void setDistanceSpread(FT_LibraryRec_* library, int spread) {
    FT_UInt value = static_cast<FT_UInt>(spread);
    FT_Property_Set(library, "sdf", "spread", &value);
    FT_Property_Set(library, "bsdf", "spread", &value);
}

GlyphBitmap rasteriseGlyph(FT_FaceRec_* face, bool colourFont, std::uint32_t glyph,
                           int rasterSize) {
    GlyphBitmap image;
    const bool strikes = colourFont && face->num_fixed_sizes > 0;
    if (strikes) {
        const int strike = nearestStrike(face, rasterSize);
        FT_Select_Size(face, strike);
        // The strike's own size, not the one asked for, since drawing scales the image by size /
        // rasterSize.
        image.rasterSize = static_cast<float>(face->available_sizes[strike].y_ppem) / 64.0f;
    } else {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(rasterSize));
        image.rasterSize = static_cast<float>(rasterSize);
    }
    // Without FT_LOAD_NO_BITMAP a plain font could return an embedded strike instead of the
    // outline the distance field needs.
    const FT_Int32 flags = colourFont ? FT_LOAD_COLOR : FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, glyph, flags) != 0) return image;
    FT_GlyphSlot slot = face->glyph;
    const bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    if (outline && slot->outline.n_contours == 0) return image;  // nothing to draw
    const FT_Render_Mode mode =
        outline && slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA && !colourFont
            ? FT_RENDER_MODE_SDF
            : FT_RENDER_MODE_NORMAL;
    if (mode == FT_RENDER_MODE_SDF) {
        // Coverage first, then its distance field ("bsdf"): far faster than the field from the
        // outline, for the same result at the field's resolution.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
            FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) {
            return image;
        }
    } else if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, mode) != 0) {
        return image;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0) return image;
    image.rgba = bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.left = static_cast<float>(slot->bitmap_left);
    image.top = static_cast<float>(slot->bitmap_top);
    const int channels = image.rgba ? 4 : 1;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * channels);
    for (int row = 0; row < image.height; ++row) {
        // Source rows are pitch bytes apart, which may include padding; the destination rows are
        // packed tightly.
        const std::uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint8_t* dst =
            image.pixels.data() + static_cast<std::size_t>(row) * image.width * channels;
        if (!image.rgba) {
            // A coverage bitmap (a font without outlines) reads as a hard-edged field.
            std::copy(src, src + image.width, dst);
            continue;
        }
        // FreeType hands out premultiplied BGRA; the atlas keeps straight RGBA.
        for (int col = 0; col < image.width; ++col, src += 4, dst += 4) {
            const int a = src[3];
            const auto straight = [a](int c) {
                // Undoes the premultiplication: 64 at alpha 128 becomes 64 * 255 / 128 = 127.
                // Alpha 0 has no colour to recover and would divide by zero.
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255, c * 255 / a));
            };
            dst[0] = straight(src[2]);
            dst[1] = straight(src[1]);
            dst[2] = straight(src[0]);
            dst[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

GlyphRasteriser::GlyphRasteriser(int spread) {
    for (int i = 0; i < kWorkers; ++i) {
        auto worker = std::make_unique<Worker>();
        // A worker without a library still runs: face() gives it null, and its jobs finish as
        // empty images, so a waiting take() returns.
        if (FT_Init_FreeType(&worker->library) != 0) worker->library = nullptr;
        if (worker->library) setDistanceSpread(worker->library, spread);
        // The Worker lives on the heap, so this reference holds when workers_ grows.
        Worker& w = *worker;
        workers_.push_back(std::move(worker));
        w.thread = std::thread([this, &w] { run(w); });
    }
}

GlyphRasteriser::~GlyphRasteriser() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_) {
        // Joined first, because the worker may still be using its faces; these close before the
        // library that owns them.
        worker->thread.join();
        for (auto& [file, face] : worker->faces) {
            if (face) FT_Done_Face(face);
        }
        if (worker->library) FT_Done_FreeType(worker->library);
    }
}

void GlyphRasteriser::queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::vector<std::pair<std::uint64_t, GlyphBitmap>> GlyphRasteriser::take(bool wait) {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: a worker may still be on the last job.
    if (wait) done_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
    return std::exchange(finished_, {});
}

std::size_t GlyphRasteriser::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + busy_;
}

FT_FaceRec_* GlyphRasteriser::face(Worker& worker, const Job& job) {
    const auto key = std::make_pair(job.file, job.faceIndex);
    if (auto it = worker.faces.find(key); it != worker.faces.end()) return it->second;
    FT_Face face = nullptr;
    if (!worker.library ||
        FT_New_Face(worker.library, job.file.c_str(), job.faceIndex, &face) != 0) {
        face = nullptr;
    }
    // A failed open is kept as null too, so later glyphs of that face do not try the file again.
    worker.faces.emplace(key, face);
    return face;
}

void GlyphRasteriser::run(Worker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Raised under the same lock as the pop, so pending() and take() never see the job in
        // neither count.
        ++busy_;
        lock.unlock();
        GlyphBitmap image;
        if (FT_Face f = face(worker, job)) {
            image = rasteriseGlyph(f, job.colourFont, job.glyph, job.rasterSize);
        }
        lock.lock();
        finished_.emplace_back(job.key, std::move(image));
        --busy_;
        if (jobs_.empty() && busy_ == 0) done_.notify_all();
    }
}

}  // namespace hw::text
