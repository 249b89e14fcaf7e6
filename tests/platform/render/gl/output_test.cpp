// Frames leaving the renderer: PNG files, frame sequences, videos through ffmpeg, and the
// failures of each.

#include "gl_fixture.h"

#include "platform/render/gl/frame_sink.h"
#include "platform/render/gl/png_file.h"
#include "platform/render/gl/video_encoder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace hw::gl::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a rendered scene with a red cube straight ahead and a scratch directory that is
// removed afterwards. Frames then leave by two routes: single renders at a size passed in, saved
// or compared directly, and recordings, where each engine step between startRecording and
// stopRecording hands a frame to a sink. Failure tests check both the exception type and that its
// message names the cause.
class OutputTest : public GlSceneTest {
protected:
    void SetUp() override {
        // Must come first: it creates the renderer and camera that the tests use along with the
        // cube.
        GlSceneTest::SetUp();
        // Process id plus test name keeps tests running in parallel out of each other's files.
        dir = fs::temp_directory_path() /
              ("hw_gl_output_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an earlier process with the same id; a missing directory is no error
        // here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        shape("Cube", "cube", {0, 0, 3}, "Unlit/Color", Color::red());
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable for the scope.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable did not exist, which differs from one set to an empty
    // string.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(OutputTest, PngHoldsTheRenderedPixelsAtTheAskedSize) {
    const fs::path file = dir / "cube.png";
    renderer->saveCameraPng(*camera, 90, 50, file);
    auto loaded = render::Texture::loadImage(file);
    // The scene is unchanged between the two renders, so the bytes must match exactly; a flipped
    // or lossy file would differ.
    auto direct = renderer->renderCamera(*camera, 90, 50);
    ASSERT_EQ(loaded->width(), 90);
    ASSERT_EQ(loaded->height(), 50);
    EXPECT_EQ(loaded->pixels(), direct->pixels());
    EXPECT_TRUE(near(pixelAt(*loaded, 45, 25), {255, 0, 0, 255}, 1, true));
}

TEST_F(OutputTest, UnwritablePngNamesTheFile) {
    // Nothing creates the "missing" directory, so the file cannot be opened.
    const fs::path file = dir / "missing" / "cube.png";
    try {
        renderer->saveCameraPng(*camera, 8, 8, file);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST_F(OutputTest, FrameSizeOutsideWhatTheDriverDrawsIsAnError) {
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {1 << 20, 10}}) {
        try {
            renderer->renderCamera(*camera, w, h);
            // ADD_FAILURE does not return, unlike FAIL, so the remaining sizes are still tried.
            ADD_FAILURE() << w << " x " << h << " gave no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(w)), std::string::npos) << e.what();
        }
    }
    // The renderer still works afterwards.
    EXPECT_TRUE(near(pixelAt(*renderer->renderCamera(*camera, 8, 8), 4, 4), {255, 0, 0, 255}, 1));
}

TEST_F(OutputTest, FrameBeforeTheFirstRenderIsAnError) {
    EXPECT_EQ(renderer->lastFrame(), nullptr);
    EXPECT_THROW(renderer->saveFramePng(dir / "none.png"), std::logic_error);
}

TEST_F(OutputTest, RecordingWritesOneNumberedPngPerFrame) {
    renderer->startRecording(std::make_unique<PngSequence>(dir / "frames"));
    for (int i = 0; i < 3; ++i) engine.step(0.02f);
    renderer->stopRecording();
    engine.step(0.02f);  // no longer recorded
    for (int i = 0; i < 3; ++i) {
        // Numbering starts at 0 with five digits, so three steps give frame_00000 to frame_00002,
        // and a fourth recorded step would have made frame_00003.
        const fs::path f = dir / "frames" / ("frame_0000" + std::to_string(i) + ".png");
        ASSERT_TRUE(fs::exists(f)) << f;
        EXPECT_EQ(render::Texture::loadImage(f)->width(), kWidth);
    }
    EXPECT_FALSE(fs::exists(dir / "frames" / "frame_00003.png"));
}

TEST_F(OutputTest, VideoThroughFfmpeg) {
    if (!VideoEncoder::available()) GTEST_SKIP() << "ffmpeg is not installed";
    // An odd-sized frame: the encoder pads it to even dimensions for H.264.
    engine.screen().setSize(61, 47);
    const fs::path file = dir / "clip.mp4";
    renderer->startRecording(std::make_unique<VideoEncoder>(file, 10));
    for (int i = 0; i < 5; ++i) engine.step(0.1f);
    renderer->stopRecording();
    ASSERT_TRUE(fs::exists(file));
    // Just a floor showing that data was written; the video is not decoded.
    EXPECT_GT(fs::file_size(file), 200u);
}

TEST_F(OutputTest, VideoFramesMustKeepOneSize) {
    if (!VideoEncoder::available()) GTEST_SKIP() << "ffmpeg is not installed";
    renderer->startRecording(std::make_unique<VideoEncoder>(dir / "clip.mp4", 10));
    engine.step(0.1f);
    // Doubles the width from 120 to 240 after one frame has already gone to the encoder.
    engine.screen().setSize(kWidth * 2, kHeight);
    engine.step(0.1f);  // the recording fails and stops; the frame itself is still drawn
    EXPECT_FALSE(renderer->recording());
    EXPECT_EQ(engine.log().countContaining("Recording stopped"), 1u);
    // Recording is already off, yet the stored failure is still thrown here, so a caller who only
    // checks at the end learns of it.
    EXPECT_THROW(renderer->stopRecording(), std::invalid_argument);
}

TEST_F(OutputTest, VideoWithoutFfmpegSaysWhatIsMissing) {
    // The scratch directory is empty, so a search of PATH finds no ffmpeg.
    ScopedEnv path("PATH", dir.c_str());
    try {
        VideoEncoder encoder(dir / "clip.mp4");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ffmpeg"), std::string::npos) << e.what();
    }
}

TEST_F(OutputTest, VideoNameThatLooksLikeAUrlStaysALocalFile) {
    if (!VideoEncoder::available()) GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path old = fs::current_path();
    // The name has to begin with "http:" to look like a URL, which it would not with a directory
    // in front, so the test moves into the directory instead.
    fs::current_path(dir);
    {
        VideoEncoder encoder("http:clip.mp4", 10);
        const auto frame = renderer->renderCamera(*camera, 16, 16);
        encoder.addFrame(16, 16, frame->pixels());
        encoder.finish();
    }
    // The working directory belongs to the whole process, so it is put back before TearDown
    // deletes dir.
    fs::current_path(old);
    EXPECT_TRUE(fs::exists(dir / "http:clip.mp4"));
}

}  // namespace
}  // namespace hw::gl::test
