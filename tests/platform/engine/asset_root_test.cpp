/*
 * Checks hw::findAssetRoot against real folders on disk. Each test fills a search with an
 * environment value, a program path and a source folder, in that order, then compares the returned
 * folder or reads the text of the AssetRootError. The fixture builds the tree before a test and
 * removes it afterwards, so no test sees another's files.
 */
#include "platform/engine/asset_root.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// An installed tree (<prefix>/bin/hoverweb, <prefix>/share/hoverweb/assets) and a source tree
// with its own assets/, in a scratch folder.
class AssetRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        // The remove_all below clears what an interrupted run with the same id left.
        root_ = fs::temp_directory_path() / ("hw_asset_root_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(prefix() / "bin");
        fs::create_directories(prefix() / "share/hoverweb/assets");
        fs::create_directories(source());
        std::ofstream(root_ / "file.txt") << "not a folder";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path prefix() const { return root_ / "usr"; }
    fs::path source() const { return root_ / "src/assets"; }
    fs::path installedProgram() const { return prefix() / "bin/hoverweb"; }

    fs::path root_;
};

TEST_F(AssetRootTest, FindsTheFolderInOrder) {
    // Nothing is created under build/, so the folder derived from this program,
    // build/apps/share/hoverweb/assets, does not exist and the search has to go on to the sources.
    const fs::path buildProgram = root_ / "build/apps/hoverweb/hoverweb";
    struct Case {
        const char* what;
        hw::AssetRootSearch search;
        fs::path expected;
    };
    const Case cases[] = {
        {"installed beside bin/",
         {"", installedProgram(), source()},
         prefix() / "share/hoverweb/assets"},
        {"a build tree falls back to the sources", {"", buildProgram, source()}, source()},
        {"the environment wins", {source().string(), installedProgram(), ""}, source()},
        {"the program unknown", {"", "", source()}, source()},
    };
    for (const Case& c : cases) {
        // Path equality compares the elements as written, so a/../b differs from b; the expected
        // path is normalized to match the result.
        EXPECT_EQ(hw::findAssetRoot(c.search), c.expected.lexically_normal()) << c.what;
    }
}

TEST_F(AssetRootTest, ErrorsNameWhatWasTried) {
    const fs::path buildProgram = root_ / "build/apps/hoverweb/hoverweb";
    try {
        hw::findAssetRoot({"", buildProgram, root_ / "gone"});
        FAIL() << "found assets where there are none";
    } catch (const hw::AssetRootError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((root_ / "build/apps/share/hoverweb/assets").string()),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find((root_ / "gone").string()), std::string::npos) << message;
        EXPECT_NE(message.find("HOVERWEB_ASSETS"), std::string::npos) << message;
    }
    // A set HOVERWEB_ASSETS that is wrong is reported, not passed over for another folder.
    const std::string file = (root_ / "file.txt").string();
    try {
        // The installed and source folders both exist here, so the search only throws if it stops
        // at the bad environment value.
        hw::findAssetRoot({file, installedProgram(), source()});
        FAIL() << "a file taken for the asset folder";
    } catch (const hw::AssetRootError& e) {
        EXPECT_NE(std::string(e.what()).find("HOVERWEB_ASSETS is '" + file + "'"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
