/*
 * Prepares the places a run writes to before it starts. The list of result names is worked out
 * from the scenario first and then handed to the folder check, which compares it with the
 * scenario's input files. Downloads and a scenario's own profile get a mark file, by which a later
 * run recognises them and clears them out. Refusals are thrown as io::FileError.
 */
#include "apps/hoverweb/results_folder.h"

#include "platform/io/json_reader.h"
#include "profile/profile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace hw::app {

std::vector<std::string> resultFileNames(const Scenario& scenario) {
    std::vector<std::string> names = {"log.txt", "trace.jsonl", "state.json", "video.mp4"};
    for (const Step& s : scenario.steps) {
        if (const auto* shot = std::get_if<SnapshotAction>(&s.action)) names.push_back(shot->file);
    }
    return names;
}

void prepareResultsFolder(const std::filesystem::path& out, const Scenario& scenario,
                          const std::vector<std::string>& results) {
    // Throws in every case, so the code after a call to it runs only when the check passed.
    auto refuse = [&](const std::string& why) { throw io::FileError(out.string(), "", why); };
    std::error_code ec;
    // A path that does not exist yet is no error here; it passes and is created below.
    const auto status = std::filesystem::status(out, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        refuse("--out names a file, not a folder for the results");
    }
    std::filesystem::create_directories(out, ec);
    if (ec) refuse("cannot make the --out folder: " + ec.message());
    // A folder may exist and still take no files (/proc); a probe file says for certain.
    const std::filesystem::path probe = out / ".hoverweb-write-check";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) refuse("cannot write in the --out folder: " + std::string(std::strerror(errno)));
    ::close(fd);
    std::filesystem::remove(probe, ec);

    std::vector<std::filesystem::path> inputs = {scenario.file, scenario.scene};
    if (scenario.environment) inputs.push_back(*scenario.environment);
    if (scenario.site) inputs.push_back(*scenario.site);
    for (const std::string& name : results) {
        for (const std::filesystem::path& input : inputs) {
            // Compares the files themselves and not their spelling, so a link or a ".." in the
            // path is seen through. A result that does not exist yet yields false with an error in
            // `ec`, which counts as no clash.
            if (std::filesystem::equivalent(out / name, input, ec)) {
                refuse("writing the run's " + name + " there would overwrite its input " +
                       input.string() + "; choose another --out folder");
            }
        }
    }
}

std::filesystem::path prepareDownloadsFolder(const std::filesystem::path& out) {
    const std::filesystem::path downloads = out / "downloads";
    const std::filesystem::path mark = downloads / ".hoverweb-run-downloads";
    std::error_code ec;
    if (std::filesystem::exists(mark, ec)) std::filesystem::remove_all(downloads, ec);
    std::filesystem::create_directories(downloads, ec);
    if (!ec) std::ofstream(mark).put('\n');
    return downloads;
}

void startScenarioProfile(const profile::Profile& profile) {
    const std::filesystem::path mark = profile.folder() / ".hoverweb-run-profile";
    std::error_code ec;
    if (std::filesystem::exists(mark, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(profile.folder(), ec)) {
            // The caller has opened the profile already, so its lock entry has to stay in place.
            // The mark is removed with the rest and written anew below.
            if (entry.path().filename() != "lock") std::filesystem::remove_all(entry.path(), ec);
        }
    }
    std::ofstream(mark).put('\n');
}

}  // namespace hw::app
