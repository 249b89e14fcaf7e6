#pragma once
// Glyph rasterising: one glyph of one face made into the image the atlas keeps, and a worker
// thread that does it off the thread that lays text out.
//
// rasteriseGlyph is the one rule both use: outline glyphs become signed-distance fields (one
// byte per pixel, 128 on the outline) from their coverage (FreeType's "bsdf" renderer), colour
// glyphs straight-alpha RGBA images at the face's nearest bitmap strike.
//
// GlyphRasteriser runs kWorkers threads, each with a FreeType library and faces of its own (a
// FreeType face is used by one thread at a time), opened from the fonts' files on first use.
// Jobs queue in the order given and each worker takes the next; finished images wait in an
// outbox for take(), in the order they were finished. Its public calls are for one thread (the
// one that owns the glyph cache); destroying it drops queued jobs and joins the workers after
// the jobs they are on.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace hw::text {

// One glyph's image as rasterised; empty pixels for a glyph with nothing to draw.
struct GlyphBitmap {
    int width = 0, height = 0;
    // From the pen on the baseline to the image's top left corner, in raster pixels (y up).
    float left = 0, top = 0;
    // Pixels per em the image was made at.
    float rasterSize = 0;
    bool rgba = false;
    // Row 0 at the top; one byte per pixel, or four (straight RGBA).
    std::vector<std::uint8_t> pixels;
};

// Sets the distance-field spread on a FreeType library (once per library).
void setDistanceSpread(FT_LibraryRec_* library, int spread);

// `colourFont`: the face has colour glyphs (drawn from its strikes or colour layers).
GlyphBitmap rasteriseGlyph(FT_FaceRec_* face, bool colourFont, std::uint32_t glyph, int rasterSize);

class GlyphRasteriser {
public:
    struct Job {
        std::uint64_t key = 0;
        std::filesystem::path file;
        int faceIndex = 0;
        bool colourFont = false;
        std::uint32_t glyph = 0;
        int rasterSize = 0;
    };

    static constexpr int kWorkers = 2;

    explicit GlyphRasteriser(int spread);
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    void queue(Job job);
    // The images finished since the last call, by key; with `wait`, first waits until every
    // queued job is done.
    std::vector<std::pair<std::uint64_t, GlyphBitmap>> take(bool wait = false);
    // Jobs queued or being made.
    std::size_t pending() const;

private:
    // What one worker thread owns.
    struct Worker {
        FT_LibraryRec_* library = nullptr;
        std::map<std::pair<std::filesystem::path, int>, FT_FaceRec_*> faces;
        std::thread thread;
    };
    void run(Worker& worker);
    static FT_FaceRec_* face(Worker& worker, const Job& job);

    std::vector<std::unique_ptr<Worker>> workers_;

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    std::vector<std::pair<std::uint64_t, GlyphBitmap>> finished_;
    std::size_t busy_ = 0;  // jobs taken by the worker and not finished yet
    bool stopping_ = false;
};

}  // namespace hw::text
