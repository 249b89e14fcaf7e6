#pragma once
// The folder a run writes its results to (--out): the log, trace, final state, pictures,
// video and the pages' downloads. Made before the run starts and checked, so that a run that cannot
// write its results, or would write them over its own inputs, is refused as bad input before
// anything happens.
//
// Main thread, once per run.

#include "apps/hoverweb/scenario.h"

#include <filesystem>
#include <string>
#include <vector>

namespace hw::profile {
class Profile;
}

namespace hw::app {

// The names a run of `scenario` writes inside its results folder.
std::vector<std::string> resultFileNames(const Scenario& scenario);

// Makes `out` (with its parents) and checks that files can be written there; throws
// io::FileError naming the folder when it names something that is not a folder, cannot be
// made or written (a folder under /proc, say), or when one of `results` would be one of the
// scenario's input files.
void prepareResultsFolder(const std::filesystem::path& out, const Scenario& scenario,
                          const std::vector<std::string>& results);

// The folder the run's browser saves downloads into: `out`/downloads, emptied first when an
// earlier run made it (it carries that run's mark), so a page's file keeps its own name from
// run to run; a folder of that name the run did not make is used as it is.
std::filesystem::path prepareDownloadsFolder(const std::filesystem::path& out);

// A scenario's own profile (its "profile" inside `out`) starts empty in every run, so a run
// repeats; only the runs it chains ("then") share what it left. The folder carries the mark of
// the run that made it, and what an earlier run left is removed once the folder is locked (so
// never under a program that holds it); a folder of that name the run did not make is used as
// it is.
void startScenarioProfile(const profile::Profile& profile);

}  // namespace hw::app
