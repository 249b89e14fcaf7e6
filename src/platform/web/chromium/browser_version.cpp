/*
 * Runs an executable with the single argument `--version` and returns the first line it prints.
 * The parent collects the output through a pipe until end of file, then reaps the child, and only
 * then judges the result by both the exit status and the text. Each failure it detects surfaces as
 * a BrowserLaunchError that names the executable.
 */
#include "platform/web/chromium/browser_version.h"

#include "platform/web/chromium/browser_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace hw::web::chromium {

std::string browserVersion(const std::filesystem::path& executable) {
    const std::string exe = executable.string();
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        throw BrowserLaunchError("cannot ask '" + exe +
                                 "' for its version: " + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the copy, so the child keeps fd 1 while both original pipe ends
    // vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string flag = "--version";
    std::string program = exe;
    std::vector<char*> argv = {program.data(), flag.data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawn returns its error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        ::close(out[0]);
        throw BrowserLaunchError("cannot start '" + exe +
                                 "' for its version: " + std::strerror(rc));
    }
    std::string text;
    char buffer[256];
    // End of file comes only when no write end is left open, which is why the parent has already
    // closed its own.
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A version is one short line: a program that prints more is not waited on for it.
        if (text.size() < 4096) text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Output made only of newlines and spaces becomes empty here and fails the check below.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        throw BrowserLaunchError("'" + exe + "' --version gave no version");
    }
    return text.substr(0, text.find('\n'));
}

}  // namespace hw::web::chromium
