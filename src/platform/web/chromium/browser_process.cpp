#include "platform/web/chromium/browser_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace hw::web::chromium {

namespace fs = std::filesystem;

namespace {

bool isExecutableFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

bool isScript(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    return in && magic[0] == '#' && magic[1] == '!';
}

// Debian and Ubuntu install a shell launcher in <prefix>/bin and the browser itself in
// <prefix>/lib/<name>/<name>. The launcher injects extension and GPU flags we do not want.
fs::path realBinaryBehind(const fs::path& launcher) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(launcher, ec);
    const fs::path base = ec ? launcher : resolved;
    const fs::path prefix = base.parent_path().parent_path();
    for (const char* name : {"chromium", "chromium-browser"}) {
        const fs::path candidate = prefix / "lib" / name / name;
        if (isExecutableFile(candidate)) return candidate;
    }
    return launcher;  // not a layout we know: the launcher still starts the browser
}

// Debian's launcher script is replaced by the browser it starts; any other script (a
// wrapper of the user's own) is run as it is.
fs::path resolveCandidate(const fs::path& p) {
    const std::string name = p.filename().string();
    const bool launcher = name == "chromium" || name == "chromium-browser";
    return launcher && isScript(p) ? realBinaryBehind(p) : p;
}

std::string describeStatus(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// Moves a pipe end above the fds the child expects (3 and 4), so the dup2 actions of the
// spawn can never overwrite one another.
int moveHigh(int fd) {
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    if (moved < 0) throw BrowserLaunchError(std::string("fcntl: ") + std::strerror(errno));
    return moved;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

fs::path findChromium(const fs::path& setting) {
    if (!setting.empty()) {
        if (!isExecutableFile(setting)) {
            throw BrowserLaunchError("Chromium executable '" + setting.string() +
                                     "' (web view browser setting) does not exist or is not "
                                     "executable");
        }
        return resolveCandidate(setting);
    }
    if (const char* env = std::getenv("HOVERWEB_CHROMIUM"); env && *env) {
        if (!isExecutableFile(env)) {
            throw BrowserLaunchError(std::string("Chromium executable '") + env +
                                     "' (HOVERWEB_CHROMIUM) does not exist or is not executable");
        }
        return resolveCandidate(env);
    }
    const char* pathEnv = std::getenv("PATH");
    const std::string path = pathEnv ? pathEnv : "";
    for (const char* name : {"chromium", "chromium-browser"}) {
        std::stringstream dirs(path);
        std::string dir;
        while (std::getline(dirs, dir, ':')) {
            if (dir.empty()) continue;
            const fs::path candidate = fs::path(dir) / name;
            if (isExecutableFile(candidate)) return resolveCandidate(candidate);
        }
    }
    throw BrowserLaunchError(
        "Chromium is not installed: no 'chromium' or 'chromium-browser' on PATH (" + path +
        "); install the Debian package 'chromium' (scripts/setup.sh) or set HOVERWEB_CHROMIUM to "
        "the browser executable");
}

void removeStaleSingletons(const fs::path& userDataDir) {
    for (const char* name : {"SingletonLock", "SingletonSocket", "SingletonCookie"}) {
        std::error_code ec;
        fs::remove(userDataDir / name, ec);  // a link: removes the link, never what it names
    }
}

std::vector<std::string> chromiumArguments(const fs::path& profileDir,
                                           const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args = {
        "--headless=new",
        "--remote-debugging-pipe",
        "--user-data-dir=" + profileDir.string(),
        "--no-first-run",
        "--no-default-browser-check",
        "--no-startup-window",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-extensions",
        "--disable-default-apps",
        "--mute-audio",
        "--password-store=basic",
    };
    // Chromium refuses to run as root with its sandbox; everyone else keeps it.
    if (::geteuid() == 0) args.push_back("--no-sandbox");
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return args;
}

BrowserProcess::BrowserProcess(const LaunchOptions& options)
    : executable_(findChromium(options.executable)) {
    // Writing to the pipe of a browser that died must give EPIPE, not end this process.
    ::signal(SIGPIPE, SIG_IGN);

    std::string tmpl = (fs::temp_directory_path() / "hoverweb-chromium-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        throw BrowserLaunchError("cannot create a temporary browser profile in " +
                                 fs::temp_directory_path().string() + ": " + std::strerror(errno));
    }
    tempDir_ = tmpl;
    profileDir_ = tempDir_ / "profile";
    if (!options.userDataDir.empty()) {
        std::error_code ec;
        fs::create_directories(options.userDataDir, ec);
        fs::permissions(options.userDataDir, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (!fs::is_directory(options.userDataDir, ec)) {
            fs::remove_all(tempDir_, ec);
            throw BrowserLaunchError("cannot make the browser's user data folder " +
                                     options.userDataDir.string());
        }
        removeStaleSingletons(options.userDataDir);
        profileDir_ = options.userDataDir;
    }
    stderrFile_ = tempDir_ / "stderr.log";

    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        const std::string err = std::strerror(errno);
        std::error_code ec;
        fs::remove_all(tempDir_, ec);
        throw BrowserLaunchError("pipe: " + err);
    }
    int childIn = moveHigh(toChild[0]);
    commandFd_ = moveHigh(toChild[1]);
    eventFd_ = moveHigh(fromChild[0]);
    int childOut = moveHigh(fromChild[1]);

    const std::vector<std::string> args = chromiumArguments(profileDir_, options.extraArgs);
    std::vector<char*> argv;
    std::string exe = executable_.string();
    argv.push_back(exe.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, childIn, 3);
    posix_spawn_file_actions_adddup2(&actions, childOut, 4);
    // Nothing else of ours reaches the browser, also not fds other code opened without
    // close-on-exec (sockets, pipes of other threads).
    posix_spawn_file_actions_addclosefrom_np(&actions, 5);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);  // undo our SIGPIPE ignore in the child
    posix_spawnattr_setpgroup(&attr, 0);         // own group: its helpers can be ended together
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    const int rc = ::posix_spawn(&pid_, executable_.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(childIn);
    ::close(childOut);
    if (rc != 0) {
        pid_ = -1;
        closeFd(commandFd_);
        closeFd(eventFd_);
        std::error_code ec;
        fs::remove_all(tempDir_, ec);
        throw BrowserLaunchError("cannot start Chromium '" + executable_.string() +
                                 "': " + std::strerror(rc));
    }
}

BrowserProcess::~BrowserProcess() {
    shutdown();
    closeFd(eventFd_);
    std::error_code ec;
    fs::remove_all(tempDir_, ec);
}

std::optional<std::string> BrowserProcess::pollExit() {
    if (exit_ || pid_ < 0) return exit_;
    // Look without reaping first: while the browser is a zombie its pid (and so its process
    // group id) cannot be reused, so helpers that outlived it (zygote, renderers) can be
    // ended by group safely before the reap.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        if (errno == ECHILD) exit_ = "already reaped";
        return exit_;
    }
    if (info.si_pid != pid_) return std::nullopt;  // still running
    ::kill(-pid_, SIGKILL);
    int status = 0;
    exit_ = ::waitpid(pid_, &status, 0) == pid_ ? describeStatus(status) : "ended";
    return exit_;
}

std::string BrowserProcess::stderrTail(std::size_t maxBytes) const {
    std::ifstream in(stderrFile_, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    const std::streamoff start = size > static_cast<std::streamoff>(maxBytes)
                                     ? size - static_cast<std::streamoff>(maxBytes)
                                     : 0;
    in.seekg(start);
    std::string tail(static_cast<std::size_t>(size - start), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    return tail;
}

void BrowserProcess::closeCommandPipe() {
    closeFd(commandFd_);
}

void BrowserProcess::shutdown(std::chrono::milliseconds grace) {
    closeCommandPipe();  // the browser exits on its own when its command pipe closes
    if (pid_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!pollExit() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!pollExit()) {
        ::kill(-pid_, SIGKILL);  // the child is not reaped yet, so its group id is still ours
        int status = 0;
        exit_ = ::waitpid(pid_, &status, 0) == pid_ ? describeStatus(status) : "ended";
    }
}

}  // namespace hw::web::chromium
