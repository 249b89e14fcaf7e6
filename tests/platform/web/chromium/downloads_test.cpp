// Where downloads go and the names they are kept under: a page's suggested name cannot reach
// outside the folder, hide itself or replace another file.
#include "platform/web/chromium/downloads.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace hw::web::chromium {
namespace {

// Checks how a download's suggested name becomes a file name, how the finished file takes that
// name in its folder, and how the default folder is found. Each NameCase row runs as its own test
// and needs no disk, while the DownloadFolderTest cases work on real files in a scratch folder
// made and removed around each test. The folder lookup test also points environment variables at
// that scratch folder, then puts HOME and XDG_CONFIG_HOME back.
struct NameCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    std::string suggested;
    std::string kept;
};

class SafeFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeFileNameTest, KeepsTheLastPartOfTheNameAndNothingThatCouldHarm) {
    EXPECT_EQ(safeFileName(GetParam().suggested), GetParam().kept);
}

// The long row keeps only the last extension: kMaxFileName - 3 letters plus the 3 bytes of ".gz"
// fill the limit exactly, and ".tar" is lost with the cut.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeFileNameTest,
    ::testing::Values(NameCase{"Plain", "report.zip", "report.zip"},
                      NameCase{"Folders", "../../.bashrc", "bashrc"},
                      NameCase{"WindowsFolders", "C:\\Users\\ada\\report.zip", "report.zip"},
                      NameCase{"HiddenFile", ".profile", "profile"},
                      NameCase{"ControlCharacters", "re\nport\x01.zip\x7f", "report.zip"},
                      NameCase{"DotsAndSpacesOnly", " .. . ", "download"},
                      NameCase{"Empty", "", "download"},
                      NameCase{"TrailingDots", "report.zip...", "report.zip"},
                      NameCase{"NonAscii", "r\xC3\xA9sum\xC3\xA9.pdf", "r\xC3\xA9sum\xC3\xA9.pdf"},
                      NameCase{"LongKeepsItsExtension", std::string(300, 'a') + ".tar.gz",
                               std::string(kMaxFileName - 3, 'a') + ".gz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeFileName, ALongNameIsCutWhereACharacterStarts) {
    std::string suggested;
    for (int i = 0; i < 150; ++i) suggested += "\xC3\xA9";  // 300 bytes of é
    const std::string kept = safeFileName(suggested);
    EXPECT_LE(kept.size(), kMaxFileName);
    // Each character here is two bytes, so an odd size would mean one was cut in half.
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_EQ(kept.substr(kept.size() - 2), "\xC3\xA9");
}

class DownloadFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("hoverweb-downloads-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        // The config folder must exist beforehand, since std::ofstream creates files but not their
        // parent folders.
        std::filesystem::create_directories(folder / "config");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(DownloadFolderTest, ANameTakenGetsTheFirstFreeNumber) {
    // Each temporary stream closes at the end of its statement, so the contents are on disk before
    // keepDownload runs.
    std::ofstream(folder / "report.zip") << "old";
    std::ofstream(folder / "report (1).zip") << "older";
    std::ofstream(folder / "arrived") << "new";
    const std::filesystem::path kept = keepDownload(folder / "arrived", "report.zip");
    EXPECT_EQ(kept, folder / "report (2).zip");
    std::ifstream old(folder / "report.zip");
    std::string text;
    old >> text;
    EXPECT_EQ(text, "old");
    // The file is moved, not copied: nothing stays under its arrival name.
    EXPECT_FALSE(std::filesystem::exists(folder / "arrived"));
}

TEST_F(DownloadFolderTest, TheUsersDownloadFolderComesFromTheXdgSettings) {
    const auto set = [](const char* name, const std::string& value) {
        ::setenv(name, value.c_str(), 1);
    };
    // Copied into strings now, because a later setenv may invalidate what getenv returned.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    set("HOME", folder.string());
    set("XDG_CONFIG_HOME", (folder / "config").string());
    ::unsetenv("XDG_DOWNLOAD_DIR");
    // No user-dirs.dirs exists yet, so this is the fallback under HOME.
    EXPECT_EQ(defaultDownloadsFolder(), folder / "Downloads");
    std::ofstream(folder / "config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n";
    // The same call now gives another answer, so the result must not be cached between calls.
    EXPECT_EQ(defaultDownloadsFolder(), folder / "Telechargements");
    set("XDG_DOWNLOAD_DIR", "/srv/downloads");
    // The environment variable wins over the file, which still names Telechargements.
    EXPECT_EQ(defaultDownloadsFolder(), "/srv/downloads");
    ::unsetenv("XDG_DOWNLOAD_DIR");
    set("HOME", home);
    // Empty stands for a variable that was not set, so it is removed again.
    if (config.empty()) {
        ::unsetenv("XDG_CONFIG_HOME");
    } else {
        set("XDG_CONFIG_HOME", config);
    }
}

}  // namespace
}  // namespace hw::web::chromium
