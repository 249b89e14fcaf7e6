/*
 * Starts the running executable again with posix_spawn and collects what it prints through one
 * pipe. The parent reads until the pipe reports its end or the deadline passes, then reaps the
 * child and turns its wait status into an exit code or an error text. Failures up to the spawn
 * return early with exitCode still -1.
 */
#include "apps/hoverweb/second_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace hw::app {

ProgramResult runThisProgram(const std::vector<std::string>& args,
                             const std::filesystem::path& folder, std::chrono::seconds timeout) {
    ProgramResult result;
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child, apart from the copies dup2 makes on 1
    // and 2. A stray write end would keep the read below from seeing the end.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        result.error = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    // The path of this program, read before the child changes its folder.
    std::error_code ec;
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        ::close(out[0]);
        ::close(out[1]);
        result.error = "cannot find this program: " + ec.message();
        return result;
    }
    std::vector<char*> argv{exe.data()};
    std::vector<std::string> copies = args;
    // argv points into `copies`, which must not change until the spawn is done.
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawn returns its error number, so rc is read here and not errno.
    if (rc != 0) {
        ::close(out[0]);
        result.error = std::string("cannot start this program again: ") + std::strerror(rc);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            result.error = "it did not end within " + std::to_string(timeout.count()) + " s";
            break;
        }
        pollfd fd{out[0], POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // every writer closed: the child ended
        // Output past the limit is still read but dropped, so that a full pipe does not stall the
        // child. With 65000 bytes held and 4096 read, 536 are kept.
        const std::size_t room =
            kMaxProgramOutput - std::min(kMaxProgramOutput, result.output.size());
        result.output.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // After a time-out the error is already set, so exitCode stays -1 and the signal's text does
    // not replace the time-out's.
    if (WIFEXITED(status) && result.error.empty()) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status) && result.error.empty()) {
        result.error = "it was killed by signal " + std::to_string(WTERMSIG(status));
    }
    return result;
}

}  // namespace hw::app
