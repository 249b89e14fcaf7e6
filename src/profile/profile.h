#pragma once
// Profile: the folder that keeps what a user's browsing leaves behind from one start to the
// next — the browser's own data (cookies, local storage, logins), bookmarks, history and the
// layout of the windows in the room (windows::LayoutStore keeps it in the folder) — held by one
// program at a time.
//
//   hw::profile::Profile profile = hw::profile::Profile::open(Profile::defaultFolder());
//   settings.launch.userDataDir = profile.browserDataFolder();
//
// Opening makes the folder (rwx for its owner alone) and takes an exclusive lock on the file
// "lock" in it (flock, not inherited by child processes), which it keeps for its lifetime. A
// second program that opens the same folder gets ProfileInUseError naming the folder and the
// process that holds it, and changes nothing in the folder. The lock goes with the process, so
// a program that was killed leaves nothing that blocks the next start.
//
// Paths: every file the program keeps lies inside the folder, under the names below. A file
// is read and written by its owner (the bookmarks and history stores, the layout saver, the
// browser), not by the Profile; the Profile only names it.
//
// A throw-away profile (temporary()) is a fresh folder under the system's temporary folder,
// removed with everything in it when the Profile is destroyed: what scenario runs and tests
// use unless they name a folder.
//
// Ownership: a Profile is move-only; it owns the lock (and a throw-away folder). Any thread,
// one owner.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace hw::profile {

// The folder cannot be made, opened or locked; the message names the folder and why.
class ProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another program holds the profile: "Profile /home/a/.local/share/hoverweb/profile is already
// in use by process 1234; close that hoverweb or choose another folder with --profile".
class ProfileInUseError : public ProfileError {
public:
    ProfileInUseError(const std::filesystem::path& folder, long holder);
    long holder() const { return holder_; }  // the holding process's id; 0 when unknown

private:
    long holder_ = 0;
};

class Profile {
public:
    // $XDG_DATA_HOME/hoverweb/profile when XDG_DATA_HOME is an absolute path, else
    // $HOME/.local/share/hoverweb/profile. Throws ProfileError when neither is set.
    static std::filesystem::path defaultFolder();

    // Makes `folder` (and its parents) and locks it. Throws ProfileInUseError when another
    // program holds it, ProfileError when it cannot be made or locked (names the folder).
    static Profile open(const std::filesystem::path& folder);
    // A fresh, locked folder removed when the Profile is destroyed.
    static Profile temporary();

    Profile(Profile&& other) noexcept;
    Profile& operator=(Profile&& other) noexcept;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
    ~Profile();

    // The profile's folder, absolute.
    const std::filesystem::path& folder() const { return folder_; }
    bool isTemporary() const { return temporary_; }

    // Chromium's user data folder (--user-data-dir): "chromium".
    std::filesystem::path browserDataFolder() const { return folder_ / "chromium"; }
    // The bookmarks store: "bookmarks.json".
    std::filesystem::path bookmarksFile() const { return folder_ / "bookmarks.json"; }
    // The history store: "history.json".
    std::filesystem::path historyFile() const { return folder_ / "history.json"; }

private:
    Profile(std::filesystem::path folder, int lockFd, bool temporary);
    void release() noexcept;

    std::filesystem::path folder_;
    int lockFd_ = -1;
    bool temporary_ = false;
};

}  // namespace hw::profile
