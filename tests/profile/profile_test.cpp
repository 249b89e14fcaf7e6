/*
 * Checks how a profile folder is created, held by one owner at a time and given back, and where it
 * lies by default. Opening a folder takes a hold on it that lasts as long as the Profile object,
 * so the tests use scopes and a child process to see when the folder can be opened again. The last
 * group sets environment variables, which the whole process shares, and puts them back after each
 * case.
 */
#include "profile/profile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace hw::profile {
namespace {

namespace fs = std::filesystem;

class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "hoverweb-profile-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root_ = name;
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(ProfileFolder, OpeningMakesTheFolderForItsOwnerAndNamesItsFiles) {
    const Profile profile = Profile::open(root_ / "a" / "profile");
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "profile"));
    // The mask leaves out special bits such as set-group-ID, which a parent folder can hand down.
    // The rest must be exactly owner-only.
    EXPECT_EQ(fs::status(profile.folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(profile.isTemporary());
    for (const fs::path& file :
         {profile.browserDataFolder(), profile.bookmarksFile(), profile.historyFile()}) {
        EXPECT_EQ(file.parent_path(), profile.folder()) << file;
    }
}

TEST_F(ProfileFolder, ASecondOpenIsRefusedNamingTheHolderAndChangesNothing) {
    // An optional, so that reset below can end the hold in the middle of the test. The holder
    // named is this very process, which shows that the lock also keeps out a second open from the
    // same process.
    std::optional<Profile> first = Profile::open(root_);
    std::ofstream(first->bookmarksFile()) << "[kept]";
    try {
        Profile::open(root_);
        FAIL() << "the second open was not refused";
    } catch (const ProfileInUseError& e) {
        EXPECT_EQ(e.holder(), ::getpid());
        EXPECT_NE(std::string(e.what()).find("is already in use by process " +
                                             std::to_string(::getpid())),
                  std::string::npos)
            << e.what();
    }
    std::ifstream in(first->bookmarksFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[kept]");

    // Released with its holder: the folder opens again.
    first.reset();
    EXPECT_NO_THROW(Profile::open(root_));
}

TEST_F(ProfileFolder, AHolderThatEndsWithoutClosingLeavesTheFolderFree) {
    const pid_t child = ::fork();
    if (child == 0) {
        Profile held = Profile::open(root_);
        // _Exit also keeps the child from running TearDown, which would delete the folder under
        // the parent.
        std::_Exit(0);  // no destructor: as a killed program ends
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // Waits until the child has ended, because the folder may still be held before that.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_NO_THROW(Profile::open(root_));
}

TEST_F(ProfileFolder, AFileInTheFoldersPlaceIsAClearError) {
    std::ofstream(root_ / "file") << "x";
    try {
        Profile::open(root_ / "file");
        FAIL();
    } catch (const ProfileError& e) {
        EXPECT_NE(std::string(e.what()).find((root_ / "file").string() + " is not a folder"),
                  std::string::npos)
            << e.what();
    }
}

TEST(ThrowAwayProfile, IsLockedAndRemovedWithEverythingInIt) {
    fs::path folder;
    {
        const Profile profile = Profile::temporary();
        // Copied out, since profile is gone when the folder is looked for.
        folder = profile.folder();
        EXPECT_TRUE(profile.isTemporary());
        // Gives the folder nested contents, so removing it has to be recursive.
        fs::create_directories(profile.browserDataFolder() / "Default");
        EXPECT_THROW(Profile::open(folder), ProfileInUseError);
    }
    EXPECT_FALSE(fs::exists(folder));
}

struct DefaultFolderCase {
    const char* name;
    const char* dataHome;  // null: unset
    const char* home;
    const char* expected;  // null: refused
};

class DefaultFolder : public ::testing::TestWithParam<DefaultFolderCase> {
protected:
    void SetUp() override {
        // Must come before the two puts, or TearDown would restore the test's values.
        saved_ = {get("XDG_DATA_HOME"), get("HOME")};
        put("XDG_DATA_HOME", GetParam().dataHome);
        put("HOME", GetParam().home);
    }
    void TearDown() override {
        put("XDG_DATA_HOME", saved_.first ? saved_.first->c_str() : nullptr);
        put("HOME", saved_.second ? saved_.second->c_str() : nullptr);
    }
    static std::optional<std::string> get(const char* name) {
        // Unset and empty are kept apart, and the value is copied because a later setenv can
        // invalidate the pointer from getenv.
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void put(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::pair<std::optional<std::string>, std::optional<std::string>> saved_;
};

TEST_P(DefaultFolder, FollowsTheDataHome) {
    const DefaultFolderCase& c = GetParam();
    if (!c.expected) {
        EXPECT_THROW(Profile::defaultFolder(), ProfileError);
    } else {
        EXPECT_EQ(Profile::defaultFolder(), fs::path(c.expected));
    }
}

// A data home of /data gives /data/hoverweb/profile, while a home of /home/a gets .local/share put
// in between. With neither variable set there is no folder to choose, and the call throws.
INSTANTIATE_TEST_SUITE_P(
    Profile, DefaultFolder,
    ::testing::Values(
        DefaultFolderCase{"DataHome", "/data", "/home/a", "/data/hoverweb/profile"},
        DefaultFolderCase{"NoDataHome", nullptr, "/home/a",
                          "/home/a/.local/share/hoverweb/profile"},
        // A relative XDG_DATA_HOME is invalid and ignored, as the XDG specification says.
        DefaultFolderCase{"RelativeDataHome", "data", "/home/a",
                          "/home/a/.local/share/hoverweb/profile"},
        DefaultFolderCase{"Neither", nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::profile
