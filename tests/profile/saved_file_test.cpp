/*
 * Checks writing a file in one piece and moving a damaged one out of the way under a new name. The
 * tests work in a new temporary folder and compare contents and, for the writes, the folder's list
 * of names, because a temporary file could be left behind on success as well as on failure.
 */
#include "profile/saved_file.h"

#include "profile/profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace hw::profile {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SavedFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "hoverweb-saved-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root_ = name;
    }
    void TearDown() override {
        // Removing entries needs write permission on the folder, so it is restored first.
        fs::permissions(root_, fs::perms::owner_all);
        fs::remove_all(root_);
    }
    // Names in the folder, so a left-over temporary file shows.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(root_)) {
            out.push_back(entry.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path root_;
};

TEST_F(SavedFile, ReplacesTheOldFileWholeAndLeavesNoTemporaryFile) {
    const fs::path file = root_ / "bookmarks.json";
    writeFileAtomically(file, "first");
    writeFileAtomically(file, "second, longer");
    EXPECT_EQ(contents(file), "second, longer");
    EXPECT_EQ(names(), std::vector<std::string>{"bookmarks.json"});
}

TEST_F(SavedFile, AFailedWriteNamesTheFileAndLeavesWhatWasThere) {
    // A folder in the file's place cannot be replaced (also not by root).
    const fs::path file = root_ / "history.json";
    // The inner folder lets the test see that the failed write removed nothing.
    fs::create_directories(file / "inside");
    try {
        writeFileAtomically(file, "new");
        FAIL() << "the write over a folder succeeded";
    } catch (const ProfileError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    // A failed write must not leave a temporary file beside the target either.
    EXPECT_EQ(names(), std::vector<std::string>{"history.json"});
}

TEST_F(SavedFile, KeepAsideRenamesWithASuffixAndNeverOverwritesAnEarlierOne) {
    const fs::path file = root_ / "layout.json";
    std::ofstream(file) << "damaged once";
    const fs::path first = keepAside(file);
    std::ofstream(file) << "damaged twice";
    // The first call freed the original name, so the same path could be damaged again. The two
    // calls follow closely, so a suffix made from the time in seconds alone could repeat.
    const fs::path second = keepAside(file);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NE(first, second);
    EXPECT_EQ(first.string().rfind(file.string() + ".damaged-", 0), 0u) << first;
    EXPECT_EQ(contents(first), "damaged once");
    EXPECT_EQ(contents(second), "damaged twice");
}

}  // namespace
}  // namespace hw::profile
