// The kept window layout: its file read back as written, errors that name the JSON path, a
// damaged file kept aside and reported (never emptied), saves that leave a whole file.
#include "windows/window_layout.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/io/json_reader.h"
#include "windows/layout_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace hw::windows::test {
namespace {

namespace fs = std::filesystem;

// Returns a path that does not exist yet. Tests that put files there themselves create the folder
// first; the others leave that to the store.
fs::path freshFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("hoverweb-layout-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

// A file that cannot be opened gives an empty string, not an error.
std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One window of each kind. The anchored one sets scale, look and a turned pose, so a field lost on
// the way through the file shows up; the following one leaves scale and look at their defaults and
// has no anchor set.
WindowLayout twoWindows() {
    WindowLayout layout;
    layout.room = "study";
    WindowRecord anchored;
    anchored.anchor = ar::TrackableId{0xA7C4, 7};
    anchored.pose = {Vec3(0.5f, 1.3f, 1.1f), glm::angleAxis(0.4f, Vec3(0, 1, 0))};
    anchored.scale = 1.5f;
    anchored.look = {0.6f, 0.2f, 0.7f, 0.4f, 0.9f};
    // The query and the percent escapes must come back character for character, neither decoded
    // nor escaped again.
    anchored.url = "https://news.example/more?q=%C3%A9t%C3%A9";
    WindowRecord following;
    following.following = true;
    // The quaternion constructor takes w first, so this is no rotation.
    following.pose = {Vec3(0, -0.1f, 0.8f), Quat(1, 0, 0, 0)};
    following.url = "https://www.google.com/";
    layout.windows = {anchored, following};
    return layout;
}

TEST(WindowLayoutFile, ReadsBackWhatWasWritten) {
    const WindowLayout written = twoWindows();
    const WindowLayout read =
        WindowLayout::parse(io::JsonReader::parse(written.toJson(), "windows.json"));
    EXPECT_EQ(read.room, "study");
    ASSERT_EQ(read.windows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const WindowRecord& a = written.windows[i];
        const WindowRecord& b = read.windows[i];
        EXPECT_EQ(b.anchor, a.anchor);
        EXPECT_EQ(b.following, a.following);
        EXPECT_LT(glm::distance(b.pose.position, a.pose.position), 1e-6f);
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // ignored and only its size has to be near 1.
        EXPECT_GT(std::abs(glm::dot(b.pose.rotation, a.pose.rotation)), 0.999999f);
        // Scale and look are compared exactly, without the tolerance the pose gets: the text must
        // carry enough digits to give back the same floats.
        EXPECT_EQ(b.scale, a.scale);
        EXPECT_EQ(b.look, a.look);
        EXPECT_EQ(b.url, a.url);
    }
    // The anchored window's anchor is the room's world map; the following one has none.
    const ar::WorldMap map = read.worldMap();
    ASSERT_EQ(map.anchors.size(), 1u);
    EXPECT_EQ(map.anchors[0].id, (ar::TrackableId{0xA7C4, 7}));
}

// One layout that parse must refuse: `path` is the exact JSON path the error has to give,
// `fragment` a piece of text its message has to contain.
struct BadLayout {
    std::string name;
    std::string windows;  // JSON of the "windows" array
    std::string path;
    std::string fragment;
};

class BadLayoutTest : public ::testing::TestWithParam<BadLayout> {};

TEST_P(BadLayoutTest, FailsNamingThePath) {
    // Version and room are valid here, so only the windows array can cause the error.
    const std::string text =
        R"({"version": 1, "room": "study", "windows": )" + GetParam().windows + "}";
    try {
        WindowLayout::parse(io::JsonReader::parse(text, "windows.json"));
        FAIL() << "no error";
    } catch (const io::FileError& e) {
        EXPECT_EQ(e.jsonPath(), GetParam().path);
        EXPECT_NE(e.message().find(GetParam().fragment), std::string::npos) << e.what();
    }
}

// A valid pose shared by the cases, so that each breaks one thing only. NoRotation writes its own,
// because the rotation is what it breaks. Cases about other fields use a following window, which
// needs no anchor.
const std::string kPose = R"("position": [0, 1, 1], "rotation": [0, 0, 0, 1])";

// The last argument makes `name` part of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayoutTest,
    ::testing::Values(
        BadLayout{"NoAnchor", "[{" + kPose + "}]", "windows[0]", "\"anchor\""},
        BadLayout{"BadAnchor", R"([{"anchor": "A7C4-7", )" + kPose + "}]", "windows[0].anchor",
                  "hexadecimal"},
        BadLayout{"NoRotation",
                  R"([{"following": true, "position": [0, 0, 1], "rotation": [0, 0, 0, 0]}])",
                  "windows[0].rotation", "non-zero"},
        BadLayout{"SliderOutOfRange",
                  R"([{"following": true, )" + kPose + R"(, "look": {"hue": 2}}])",
                  "windows[0].look.hue", "from 0 to 1"},
        BadLayout{"ZeroScale", R"([{"following": true, )" + kPose + R"(, "scale": 0}])",
                  "windows[0].scale", "from 0.01"}),
    [](const auto& info) { return info.param.name; });

class LayoutStoreTest : public ::testing::Test {
protected:
    LayoutStoreTest() { engine.log().setConsole(false); }
    Engine engine;
};

TEST_F(LayoutStoreTest, SavesWholeFilesThatTheNextRunReads) {
    const fs::path folder = freshFolder("save");
    {
        // The first run has its own engine, gone before the fixture's engine opens the same
        // profile, so what is loaded later can only come from the file.
        Engine first;
        first.log().setConsole(false);
        // Neither the folder nor `profile` inside it exists yet; the test never creates them, so
        // the store has to.
        LayoutStore& store = LayoutStore::install(first, folder / "profile");
        EXPECT_TRUE(store.load().windows.empty());  // nothing kept yet
        WindowLayout layout = twoWindows();
        store.save(layout);
        layout.windows.pop_back();
        // Two saves before a single flush: the first holds two windows and the second one, and the
        // next run must find one.
        store.save(layout);  // the newest wins
        store.flush();
    }
    LayoutStore& store = LayoutStore::install(engine, folder / "profile");
    EXPECT_EQ(store.load().windows.size(), 1u);
    // Written beside and renamed over: no temporary is left behind.
    EXPECT_FALSE(fs::exists(folder / "profile" / "windows.json.tmp"));
    // The addresses are the user's own business.
    EXPECT_EQ(fs::status(folder / "profile" / "windows.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(folder);
}

TEST_F(LayoutStoreTest, ADamagedFileIsKeptAsideAndReported) {
    const fs::path folder = freshFolder("damaged");
    fs::create_directories(folder);
    // Valid JSON up to the point where it breaks off, like a file that was only partly written.
    const std::string damaged = R"({"version": 1, "windows": [{"anchor": )";
    std::ofstream(folder / "windows.json") << damaged;
    // Takes the first name for a damaged file, so the store has to move on to `-2` instead of
    // overwriting it.
    std::ofstream(folder / "windows.json.damaged") << "an earlier one";
    LayoutStore& store = LayoutStore::install(engine, folder);
    EXPECT_TRUE(store.load().windows.empty());
    // Moved aside as it was, beside the earlier damaged file, and the log says where.
    EXPECT_FALSE(fs::exists(folder / "windows.json"));
    EXPECT_EQ(contents(folder / "windows.json.damaged-2"), damaged);
    EXPECT_EQ(contents(folder / "windows.json.damaged"), "an earlier one");
    bool reported = false;
    for (const LogLine& line : engine.log().lines()) {
        // A single log line must be an error, name the new file and say that reading failed. Other
        // lines may stand around it, so the matches are collected with |=.
        reported |= line.level == LogLevel::Error &&
                    line.text.find("windows.json.damaged-2") != std::string::npos &&
                    line.text.find("could not be read") != std::string::npos;
    }
    EXPECT_TRUE(reported);
    // The next save makes a good file again.
    store.save(twoWindows());
    store.flush();
    EXPECT_EQ(store.load().windows.size(), 2u);
    fs::remove_all(folder);
}

TEST_F(LayoutStoreTest, AFailedSaveIsReportedAndKeepsTheLastGoodFile) {
    const fs::path folder = freshFolder("failed");
    LayoutStore& store = LayoutStore::install(engine, folder);
    store.save(twoWindows());
    store.flush();
    const std::string good = contents(folder / "windows.json");
    // A folder where the temporary file goes: the write cannot even begin.
    fs::create_directories(folder / "windows.json.tmp");
    // An empty layout differs from the two windows already on disk, so a save that got through
    // would change the file and fail the comparison below.
    store.save(WindowLayout{});
    store.flush();
    EXPECT_EQ(contents(folder / "windows.json"), good);
    bool reported = false;
    for (const LogLine& line : engine.log().lines()) {
        reported |= line.text.find("Could not save the windows") != std::string::npos;
    }
    EXPECT_TRUE(reported);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace hw::windows::test
