#include "apps/hoverweb/runner.h"

#include "apps/hoverweb/all_modules.h"
#include "apps/hoverweb/platform_setup.h"
#include "apps/hoverweb/results_folder.h"
#include "apps/hoverweb/set_list.h"
#include "apps/hoverweb/site_server.h"
#include "apps/hoverweb/step_kinds.h"
#include "apps/hoverweb/step_runner.h"
#include "platform/engine/engine.h"
#include "platform/io/scene_file.h"
#include "platform/io/state_dump.h"
#include "profile/profile.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

namespace hw::app {

namespace {

std::string formatSeconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", t);
    return buf;
}

class Runner {
public:
    // `profile`: the profile of the chain of runs this one belongs to; opened here when empty.
    Runner(Scenario scenario, const RunOptions& options, std::optional<profile::Profile>& profile)
        : scenario_(std::move(scenario)), options_(options), profile_(profile) {}

    RunResult run() {
        prepareResultsFolder(options_.out, scenario_, resultFileNames(scenario_));
        if (!profile_) {
            if (options_.profile) {
                profile_ = profile::Profile::open(*options_.profile);
            } else if (scenario_.profile) {
                profile_ = profile::Profile::open(options_.out / *scenario_.profile);
                startScenarioProfile(*profile_);
            } else {
                profile_ = profile::Profile::temporary();
            }
        }
        steps_.setProfileFolder(profile_->folder());
        engine_.log().setConsole(false);
        const Vec2i screen = options_.screen.value_or(scenario_.screen);
        engine_.screen().setSize(screen.x, screen.y);
        PlatformOptions platform;
        platform.web = options_.web.value_or(scenario_.web);
        platform.fallbackToSim = options_.fallbackToSim;
        platform.site = scenario_.site;
        platform.serverUrl = scenario_.serverUrl;
        platform.environment = scenario_.environment;
        platform.render = options_.render;
        platform.debugLines = scenario_.debugLines;
        platform.video = options_.video ? std::optional(options_.out / "video.mp4") : std::nullopt;
        // A scenario's downloads stay with its results, out of the user's download folder.
        platform.downloads = prepareDownloadsFolder(options_.out);
        platform.fps = scenario_.fps;
        platform.profile = &*profile_;
        platform_ = setUpPlatform(engine_, platform);

        io::loadScene(engine_, scenario_.scene);
        applySetList(engine_, scenario_);
        if (options_.stereo || scenario_.stereo) showInStereo(engine_);

        const double dt = 1.0 / scenario_.fps;
        const int frames = options_.frames.value_or(
            static_cast<int>(std::ceil(scenario_.duration() * scenario_.fps - 1e-9)));
        RunResult result;
        result.webBackend = platform_.webBackend;
        std::size_t next = 0;
        // A real browser loads and paints in wall-clock time: keep the simulated clock from
        // running ahead of it, so steps meet pages in the state a person would see.
        const bool realTime = platform_.webBackend == "chromium";
        const auto startedAt = std::chrono::steady_clock::now();
        for (int f = 0; f < frames && result.exitCode == 0; ++f) {
            const double end = (f + 1) * dt;
            std::vector<const Step*> checks;
            while (next < scenario_.steps.size() && scenario_.steps[next].at <= end + 1e-9) {
                const Step& s = scenario_.steps[next++];
                if (isCheck(s)) {
                    checks.push_back(&s);
                } else if (!apply(s, end, result)) {
                    break;
                }
            }
            if (result.exitCode != 0) break;
            steps_.feedFrame(end);
            if (realTime) {
                std::this_thread::sleep_until(
                    startedAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(end - dt)));
            }
            engine_.step(static_cast<float>(dt));
            steps_.frameRan();
            ++result.frames;
            for (const Step* s : checks) {
                if (s->within > 0) {
                    waiting_.push_back(s);
                } else if (!apply(*s, end, result)) {
                    break;
                }
            }
            if (result.exitCode == 0) retryWaitingChecks(end, result);
            if (options_.progress && (f % 10 == 0 || f + 1 == frames)) {
                std::fprintf(stderr, "\rframe %d/%d  %5.2f s", f + 1, frames, end);
            }
        }
        if (options_.progress) std::fprintf(stderr, "\n");
        if (result.exitCode == 0) failUnreachedChecks(next, result);
        // The run ends as the application would: what it keeps is saved.
        engine_.quit();
        const io::Json state = finish();
        // A pose or value that became NaN or infinite is a failure, whatever was checked.
        if (result.exitCode == 0) {
            if (auto where = io::findNonFinite(state)) {
                result.exitCode = 1;
                result.message = "the final state holds a number that is not finite: " + *where;
            }
        }
        return result;
    }

private:
    static bool isCheck(const Step& s) { return stepKindOf(s.action).check; }

    // A run cut short (--frames) never made the checks after its end; passing it would
    // report them as held. Each is traced as not reached, and the run fails naming them.
    void failUnreachedChecks(std::size_t next, RunResult& result) {
        // Checks that had begun waiting come first, followed by those whose time never came.
        // Missed inputs are left out, since they assert nothing.
        std::vector<const Step*> missed = waiting_;
        for (std::size_t i = next; i < scenario_.steps.size(); ++i) {
            if (isCheck(scenario_.steps[i])) missed.push_back(&scenario_.steps[i]);
        }
        if (missed.empty()) return;
        // Limits the message and not the trace: with seven missed checks, five are named, the text
        // ends in "and 2 more", and the trace gets seven entries.
        constexpr std::size_t kNamed = 5;
        std::string names;
        for (std::size_t i = 0; i < missed.size(); ++i) {
            const Step& s = *missed[i];
            trace_.push_back(
                {{"step", s.jsonPath}, {"at", s.at}, {"ok", false}, {"reason", "not reached"}});
            if (i < kNamed) {
                names += (i ? ", " : "") + s.jsonPath + " at " + formatSeconds(s.at) + " s";
            }
        }
        if (missed.size() > kNamed)
            names += " and " + std::to_string(missed.size() - kNamed) + " more";
        result.exitCode = 1;
        // The time is derived from the frames really run: 90 frames at 60 per second read as 1.50
        // s.
        result.message = "the run ended after " + std::to_string(result.frames) + " frames (" +
                         formatSeconds(result.frames / double(scenario_.fps)) + " s), before " +
                         std::to_string(missed.size()) +
                         (missed.size() == 1 ? " check: " : " checks: ") + names;
    }

    bool apply(const Step& step, double end, RunResult& result) {
        io::Json trace = stepTrace(step, end);
        if (const auto reason = steps_.attempt(step, trace, end)) {
            fail(step, trace, *reason, result);
            return false;
        }
        trace_.push_back(trace);
        return true;
    }

    // Checks that may wait are tried after every frame until they hold, and fail once their
    // time is up.
    void retryWaitingChecks(double end, RunResult& result) {
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            const Step& step = **it;
            io::Json trace = stepTrace(step, end);
            const auto reason = steps_.attempt(step, trace, end);
            if (!reason) {
                trace["waited"] = end - step.at;
                trace_.push_back(trace);
                it = waiting_.erase(it);
            } else if (end + 1e-9 >= step.at + step.within) {
                waiting_.erase(it);
                fail(step, trace,
                     *reason + " (still so after waiting " + formatSeconds(step.within) + " s)",
                     result);
                return;
            } else {
                ++it;
            }
        }
    }

    io::Json stepTrace(const Step& step, double end) const {
        return {{"t", end}, {"frame", engine_.time().frameCount}, {"step", step.jsonPath}};
    }

    void fail(const Step& step, io::Json& trace, const std::string& reason, RunResult& result) {
        // Derives the index from the address, so the step must be the element inside
        // scenario_.steps and not a copy.
        const std::size_t index = static_cast<std::size_t>(&step - scenario_.steps.data());
        trace["ok"] = false;
        trace["reason"] = reason;
        trace_.push_back(trace);
        result.exitCode = 1;
        result.message = "step " + std::to_string(index) + " (" + step.jsonPath + ") at " +
                         formatSeconds(step.at) + " s: " + reason;
    }

    // Writes the results and returns the final state.
    io::Json finish() {
        std::ofstream log(options_.out / "log.txt");
        for (const LogLine& l : engine_.log().lines()) {
            log << toString(l.level) << ": " << l.text << "\n";
        }
        std::ofstream trace(options_.out / "trace.jsonl");
        // One JSON object per line, in the order the steps were completed, so a waiting check
        // appears where it held and not where it began.
        for (const auto& line : trace_) trace << line.dump() << "\n";
        io::Json state = {{"time", engine_.time().time},
                          {"frames", engine_.time().frameCount},
                          {"scenes", io::Json::array()}};
        for (Scene* s : engine_.liveScenes()) state["scenes"].push_back(io::dump(*s));
        std::ofstream(options_.out / "state.json") << state.dump(2) << "\n";
        // Empty unless a video is being recorded.
        if (platform_.finish) platform_.finish();
        return state;
    }

    Scenario scenario_;
    RunOptions options_;
    std::optional<profile::Profile>& profile_;
    ProgramEngine engine_;
    Platform platform_;
    StepRunner steps_{engine_, platform_, scenario_, options_.out};
    // Held in memory until finish writes it out.
    std::vector<io::Json> trace_;
    // Checks given time to hold that have not held yet, in the order they began.
    std::vector<const Step*> waiting_;
};

// Runs `file` and then the scenarios it names under "then", on one profile. Each run's engine
// (and its browser) has ended before the next starts, as when the program is started again.
// A chained run serves its folder on the port the first run served on, when it is free, so the
// pages the first run kept (bookmarks, history, cookies) are at the same addresses.
RunResult runChain(const std::filesystem::path& file, const RunOptions& options,
                   std::optional<profile::Profile>& profile, int& port) {
    RunResult result;
    std::vector<std::filesystem::path> then;
    {
        const io::JsonReader root = io::JsonReader::load(file);
        std::unique_ptr<SiteServer> server;
        io::Registry types;
        registerAllModules(types);
        Scenario scenario = parseScenarioAndServe(root, server, types, port);
        if (server && port == 0) port = server->port();
        then = scenario.then;
        result = Runner(std::move(scenario), options, profile).run();
    }
    for (const std::filesystem::path& next : then) {
        if (result.exitCode != 0) break;
        RunOptions nextOptions = options;
        nextOptions.out = options.out / next.stem();
        RunResult nextResult = runChain(next, nextOptions, profile, port);
        result.frames += nextResult.frames;
        if (nextResult.exitCode != 0) {
            nextResult.message = next.filename().string() + ": " + nextResult.message;
            nextResult.frames = result.frames;
            result = std::move(nextResult);
        }
    }
    return result;
}

}  // namespace

RunResult runScenario(const std::filesystem::path& file, const RunOptions& options) {
    try {
        std::optional<profile::Profile> profile;
        int port = 0;
        return runChain(file, options, profile, port);
    } catch (const io::FileError& e) {
        return {2, e.what()};
    } catch (const profile::ProfileInUseError& e) {
        return {kProfileInUseExit, e.what()};
    } catch (const profile::ProfileError& e) {
        return {2, e.what()};
    } catch (const PlatformError& e) {
        return {3, e.what()};
    } catch (const std::exception& e) {
        return {3, e.what()};
    }
}

}  // namespace hw::app
