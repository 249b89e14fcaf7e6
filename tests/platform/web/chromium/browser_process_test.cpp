// Starting the real browser over the DevTools pipe, finding it, and cleaning up after it.

#include "platform/web/chromium/browser_process.h"
#include "platform/web/chromium/cdp_connection.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <future>

namespace hw::web::chromium {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Sets an environment variable for the scope of one test.
class ScopedEnv {
public:
    // The old value is copied into a string, because the pointer from getenv may stop being valid
    // once setenv changes the variable.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again, since set to nothing and not set are
    // different states.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FindChromium, ResolvesDebianLauncherToTheRealBinary) {
    const fs::path exe = findChromium();
    EXPECT_FALSE(exe.empty());
    std::ifstream in(exe, std::ios::binary);
    // Zeroed, so that a file that is too short compares as different instead of leaving stray
    // bytes.
    char magic[4] = {};
    in.read(magic, 4);
    // The literal is split after \x7f because E is a hex digit and would otherwise become part of
    // the escape.
    EXPECT_EQ(std::string(magic, 4),
              "\x7f"
              "ELF")
        << exe << " should be the browser, not a script";
}

TEST(FindChromium, AWrapperScriptOfTheUsersOwnIsRunAsItIs) {
    const fs::path wrapper =
        fs::temp_directory_path() / ("hoverweb-wrapper-" + std::to_string(::getpid()) + ".sh");
    {
        std::ofstream out(wrapper);
        out << "#!/bin/sh\nexec /usr/lib/chromium/chromium \"$@\"\n";
    }
    // A file written by a stream is not executable, so it could not be run as a browser without
    // this.
    fs::permissions(wrapper, fs::perms::owner_all);
    ScopedEnv setting("HOVERWEB_CHROMIUM", wrapper.string());
    EXPECT_EQ(findChromium(), wrapper);
    fs::remove(wrapper);
}

TEST(FindChromium, MissingBrowserNamesWhatToInstallOrSet) {
    ScopedEnv noSetting("HOVERWEB_CHROMIUM", "");
    // The search is left with one directory that does not exist, and the message must list it so
    // the user sees where it looked.
    ScopedEnv emptyPath("PATH", "/nonexistent");
    try {
        findChromium();
        FAIL() << "expected BrowserLaunchError";
    } catch (const BrowserLaunchError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("chromium"), std::string::npos) << m;
        EXPECT_NE(m.find("HOVERWEB_CHROMIUM"), std::string::npos) << m;
        EXPECT_NE(m.find("/nonexistent"), std::string::npos) << m;
    }
}

TEST(FindChromium, BadSettingIsNamed) {
    ScopedEnv setting("HOVERWEB_CHROMIUM", "/no/such/chromium");
    try {
        findChromium();
        FAIL() << "expected BrowserLaunchError";
    } catch (const BrowserLaunchError& e) {
        // The message names both the bad path and the variable it came from, so a wrong setting is
        // not quietly replaced by a browser found elsewhere.
        EXPECT_NE(std::string(e.what()).find("'/no/such/chromium' (HOVERWEB_CHROMIUM)"),
                  std::string::npos)
            << e.what();
    }
}

TEST(ChromiumArguments, PipeOnlyAndSandboxOffOnlyForRoot) {
    const auto args = chromiumArguments("/tmp/p", {"--extra"});
    auto has = [&](std::string_view flag) {
        return std::find(args.begin(), args.end(), flag) != args.end();
    };
    EXPECT_TRUE(has("--remote-debugging-pipe"));
    EXPECT_TRUE(has("--user-data-dir=/tmp/p"));
    EXPECT_TRUE(has("--disable-background-networking"));
    // Chromium will not start as root with its sandbox on; for other users the sandbox must stay.
    EXPECT_EQ(has("--no-sandbox"), ::geteuid() == 0);
    EXPECT_EQ(args.back(), "--extra");
    // That switch would open a TCP port, while the pipe can be used just by the process that
    // started the browser.
    for (const auto& a : args) EXPECT_EQ(a.find("remote-debugging-port"), std::string::npos);
}

TEST(BrowserProcess, AnswersOverThePipeAndRemovesItsProfile) {
    // Declared outside the block so that the path can still be checked once the browser object is
    // gone.
    fs::path profile;
    {
        BrowserProcess browser(LaunchOptions{});
        profile = browser.profileDir();
        std::promise<CdpReply> version;
        CdpConnection cdp(browser.commandFd(), browser.eventFd(), {});
        cdp.send("Browser.getVersion", {}, {},
                 [&](CdpReply r) { version.set_value(std::move(r)); });
        auto f = version.get_future();
        // ASSERT leaves the test here, where get() would wait without limit for an answer that
        // does not come.
        ASSERT_EQ(f.wait_for(20s), std::future_status::ready);
        const CdpReply r = f.get();
        ASSERT_TRUE(r.ok()) << r.error->message;
        EXPECT_NE(r.result["product"].get<std::string>().find("Chrome"), std::string::npos);
        EXPECT_TRUE(fs::exists(profile));
        // The connection uses the browser's descriptors, so it is stopped while the browser object
        // still holds them.
        cdp.stop();
    }
    // The parent is checked because the directory around the profile has to go too.
    EXPECT_FALSE(fs::exists(profile.parent_path()));
}

TEST(BrowserProcess, ReportsItsExitWhenKilled) {
    BrowserProcess browser(LaunchOptions{});
    std::promise<std::string> closed;
    CdpConnection cdp(browser.commandFd(), browser.eventFd(),
                      {{}, [&](const std::string& why) { closed.set_value(why); }});
    ::kill(browser.pid(), SIGKILL);
    auto f = closed.get_future();
    ASSERT_EQ(f.wait_for(10s), std::future_status::ready);
    cdp.stop();
    // The pipe can close before the exit is noticed, so this polls for up to 200 x 10 ms = 2 s.
    // The check below relies on the result staying available after it was first returned.
    for (int i = 0; i < 200 && !browser.pollExit(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(browser.pollExit(), "killed by signal 9");
}

}  // namespace
}  // namespace hw::web::chromium
