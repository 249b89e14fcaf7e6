/*
 * Replaces a file by writing a hidden neighbour and renaming it into place, and moves a damaged
 * file to a free name. Failures in both end in fail(), which throws ProfileError with the system's
 * reason; the writer removes any temporary file first.
 */
#include "profile/saved_file.h"

#include "profile/profile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace hw::profile {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& file, const std::string& what, int error) {
    throw ProfileError("cannot " + what + " " + file.string() + ": " + std::strerror(error));
}

}  // namespace

void writeFileAtomically(const fs::path& file, std::string_view text) {
    std::string temp = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) fail(file, "write", errno);
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        fail(file, "write", error);
    };
    // write() may take only part of the text, so the loop goes on from `done`; a call interrupted
    // by a signal is repeated.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) abandon(errno);
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, or a crash could leave the final name on incomplete data.
    if (::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail(file, "write", error);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail(file, "replace", error);
    }
}

fs::path keepAside(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.string() + ".damaged-" + stamp;
    fs::path aside = base;
    // rename() would replace an existing file, so a taken name gets "-2", then "-3".
    // symlink_status doesn't follow links, so a dangling link counts as taken too.
    for (int n = 2; fs::exists(fs::symlink_status(aside)); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    if (::rename(file.c_str(), aside.c_str()) != 0) fail(file, "keep aside", errno);
    return aside;
}

}  // namespace hw::profile
