/*
 * Opens a URL by starting an external program with the address as its last argument. The address
 * is checked first, then the argument list is built and the process spawned, and a detached thread
 * waits for it to end. A true result means only that the program started; its exit status is
 * dropped.
 */
#include "platform/engine/application.h"

#include "platform/engine/log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

extern char** environ;

namespace hw {

namespace {
// The address must begin with a URI scheme, so the opener can never read it as an option.
bool startsWithScheme(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    // The cast matters because isalpha is undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    return std::all_of(url.begin(), url.begin() + colon, [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
}
}  // namespace

bool Application::openURL(std::string_view url) {
    if (url.empty() || opener.empty()) return false;
    if (!startsWithScheme(url) || std::any_of(url.begin(), url.end(), [](unsigned char c) {
            return c < 0x20 || c == 0x7f;
        })) {
        Debug::logWarning("Not opening '" + std::string(url.substr(0, 200)) +
                          "': not an absolute address");
        return false;
    }
    std::vector<std::string> args = opener;
    args.emplace_back(url);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn. The list must end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Debug::logWarning("Cannot start '" + args[0] + "' to open a URL");
        return false;
    }
    // Reap the opener without blocking the main thread.
    std::thread([pid] {
        // The thread can outlive this call, so it holds its own copy of pid.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace hw
