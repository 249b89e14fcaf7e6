/*
 * Finds, creates and locks a profile folder, and gives it up again. open() and temporary() both
 * get a folder ready, take the lock through lockFolder() and hand the descriptor to the private
 * constructor, so a Profile is built only after its folder is locked. From then on lockFd_ marks
 * ownership: moves pass it on and leave -1 behind, and release(), shared by the destructor and
 * move assignment, does nothing when it finds -1.
 */
#include "profile/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace hw::profile {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// The process id the holder wrote into the lock file; 0 when it cannot be read.
long readHolder(int fd) {
    // Zero-filled and read one byte short, so the text ends in a null byte for strtol, which stops
    // at the newline after the digits.
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && end != text ? pid : 0;
}

// Opens and locks `folder`/lock; returns the descriptor, which holds the lock while open.
int lockFolder(const fs::path& folder) {
    const fs::path file = folder / "lock";
    // O_CLOEXEC keeps the descriptor out of programs started with exec, which could otherwise hold
    // the lock after this one has gone. O_NOFOLLOW makes the open fail when "lock" is a symbolic
    // link, so the truncation below can't empty its target.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        throw ProfileError("cannot open the profile lock " + file.string() + ": " + reason(errno));
    }
    // LOCK_NB makes a held lock fail with EWOULDBLOCK instead of waiting for its holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const long holder = error == EWOULDBLOCK ? readHolder(fd) : 0;
        ::close(fd);
        if (error == EWOULDBLOCK) throw ProfileInUseError(folder, holder);
        throw ProfileError("cannot lock the profile " + folder.string() + ": " + reason(error));
    }
    // Ours now: the file says who holds it, for the message a second program gives.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or a shorter id would leave the tail of a longer one: "987\n" over "123456\n"
    // gives "987\n56\n". A program that reads between the two calls finds nothing and reports no
    // process id.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        const int error = errno;
        ::close(fd);
        throw ProfileError("cannot write the profile lock " + file.string() + ": " + reason(error));
    }
    return fd;
}

}  // namespace

ProfileInUseError::ProfileInUseError(const fs::path& folder, long holder)
    : ProfileError("Profile " + folder.string() + " is already in use" +
                   (holder > 0 ? " by process " + std::to_string(holder) : std::string()) +
                   "; close that hoverweb or choose another folder with --profile"),
      holder_(holder) {}

fs::path Profile::defaultFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty or relative value counts as unset, and HOME is used.
    if (dataHome && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / "hoverweb" / "profile";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        throw ProfileError(
            "no folder for the profile: neither XDG_DATA_HOME nor HOME is set; choose one with "
            "--profile");
    }
    return fs::path(home) / ".local" / "share" / "hoverweb" / "profile";
}

Profile Profile::open(const fs::path& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec).lexically_normal();
    if (ec) throw ProfileError("cannot use the profile folder " + folder.string());
    // Permissions are set only on a folder made here; an existing one keeps its own.
    if (!fs::exists(absolute, ec)) {
        fs::create_directories(absolute, ec);
        if (ec) {
            throw ProfileError("cannot make the profile folder " + absolute.string() + ": " +
                               ec.message());
        }
        // Cookies and logins are in here: the owner's alone.
        fs::permissions(absolute, fs::perms::owner_all, fs::perm_options::replace, ec);
    } else if (!fs::is_directory(absolute, ec)) {
        throw ProfileError("the profile " + absolute.string() + " is not a folder");
    }
    return Profile(absolute, lockFolder(absolute), false);
}

Profile Profile::temporary() {
    std::string name = (fs::temp_directory_path() / "hoverweb-profile-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
        throw ProfileError("cannot make a throw-away profile in " +
                           fs::temp_directory_path().string() + ": " + reason(errno));
    }
    // If locking throws, there is no Profile whose destructor would remove the new folder, so it
    // is removed here and the error passed on.
    try {
        return Profile(name, lockFolder(name), true);
    } catch (...) {
        std::error_code ec;
        fs::remove_all(name, ec);
        throw;
    }
}

Profile::Profile(fs::path folder, int lockFd, bool temporary)
    : folder_(std::move(folder)), lockFd_(lockFd), temporary_(temporary) {}

Profile::Profile(Profile&& other) noexcept
    : folder_(std::move(other.folder_)),
      lockFd_(std::exchange(other.lockFd_, -1)),
      temporary_(std::exchange(other.temporary_, false)) {}

Profile& Profile::operator=(Profile&& other) noexcept {
    // Without this check a self-move would drop the lock and, for a throw-away profile, delete the
    // folder.
    if (this != &other) {
        release();
        folder_ = std::move(other.folder_);
        lockFd_ = std::exchange(other.lockFd_, -1);
        temporary_ = std::exchange(other.temporary_, false);
    }
    return *this;
}

Profile::~Profile() {
    release();
}

void Profile::release() noexcept {
    if (lockFd_ < 0) return;
    // The folder is removed while the lock is still held. Errors are ignored, since this runs in
    // the destructor and must not throw.
    if (temporary_) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    ::close(lockFd_);  // closing the last descriptor releases the lock
    lockFd_ = -1;
}

}  // namespace hw::profile
