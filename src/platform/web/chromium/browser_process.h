#pragma once
// One headless Chromium process driven over the DevTools pipe.
//
// launch() finds the browser, makes a fresh temporary directory (profile and stderr log; the
// profile is the kept user data folder instead when the options name one), and spawns the real
// browser binary with `--remote-debugging-pipe`: the child reads commands on its fd 3 and writes
// replies and events on its fd 4. No TCP debugging port is ever opened, so no other local process
// can take the browser over. The sandbox stays on unless this process runs as root, where Chromium
// refuses to start with it. The first launch sets SIGPIPE to be ignored in this process (writing to
// a browser that died must fail with EPIPE, not end the program); the child gets default signal
// handling back.
//
// Ownership: the BrowserProcess owns the child, both pipe ends and the temporary directory
// (never a kept user data folder, which stays).
// Destroying it closes the command pipe (the browser then exits on its own), waits a bounded
// time, kills the child's process group if it is still there, reaps it and removes the
// directory. Not thread-safe: one owner calls it; the pipe fds may be used by another thread
// while the object lives.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hw::web::chromium {

// The browser could not be found or started; the message says what is missing and how to
// provide it.
class BrowserLaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LaunchOptions {
    // Browser executable or Debian's launcher script; empty: $HOVERWEB_CHROMIUM, then
    // `chromium` / `chromium-browser` on PATH.
    std::filesystem::path executable;
    // Appended after the standard flags.
    std::vector<std::string> extraArgs;
    // A kept user data folder (cookies, storage, logins survive the browser); empty: a fresh
    // temporary profile, removed with the process. Made when missing. The caller guarantees
    // that no other browser uses it (the profile lock), so the singleton files a killed browser
    // left in it are stale and removed before the start: Chromium would otherwise refuse the
    // folder, or hand our command line to a process that no longer exists.
    std::filesystem::path userDataDir;
};

// Removes the singleton lock, socket and cookie links a browser leaves in its user data folder
// while it runs (and after it was killed). Only for a folder no running browser uses.
void removeStaleSingletons(const std::filesystem::path& userDataDir);

// Resolves the executable to run: the setting, else $HOVERWEB_CHROMIUM, else PATH. Debian's
// launcher script (/usr/bin/chromium, which adds extensions and GPU flags from its
// configuration folder) is replaced by the real binary it starts, <prefix>/lib/chromium/;
// other scripts are run as they are.
// Throws BrowserLaunchError naming what was searched when nothing usable is found.
std::filesystem::path findChromium(const std::filesystem::path& setting = {});

// The command line after the executable (exposed for tests).
std::vector<std::string> chromiumArguments(const std::filesystem::path& profileDir,
                                           const std::vector<std::string>& extraArgs);

class BrowserProcess {
public:
    // Throws BrowserLaunchError.
    explicit BrowserProcess(const LaunchOptions& options);
    ~BrowserProcess();
    BrowserProcess(const BrowserProcess&) = delete;
    BrowserProcess& operator=(const BrowserProcess&) = delete;

    // Our ends of the pipe: write commands here, read replies and events there.
    int commandFd() const { return commandFd_; }
    int eventFd() const { return eventFd_; }
    pid_t pid() const { return pid_; }
    const std::filesystem::path& profileDir() const { return profileDir_; }

    // Reaps the child without blocking; the exit description ("exit code 0", "killed by
    // signal 9") once it has ended, nullopt while it runs.
    std::optional<std::string> pollExit();
    // The end of what the browser wrote to stderr (for the log after an unexpected exit).
    // Safe from any thread.
    std::string stderrTail(std::size_t maxBytes = 300) const;

    // Closing the command pipe asks the browser to exit (it does so in about 200 ms).
    void closeCommandPipe();
    // Closes the command pipe and waits up to `grace` for the browser to exit, then kills it.
    void shutdown(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

private:
    std::filesystem::path executable_;
    std::filesystem::path tempDir_;
    std::filesystem::path profileDir_;
    std::filesystem::path stderrFile_;
    pid_t pid_ = -1;
    int commandFd_ = -1;
    int eventFd_ = -1;
    std::optional<std::string> exit_;
};

}  // namespace hw::web::chromium
