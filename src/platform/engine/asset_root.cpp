/*
 * Gathers an environment variable, the running program's path and a compiled-in path into one
 * search, turns that into an ordered candidate list and returns the first entry that is a folder.
 */
#include "platform/engine/asset_root.h"

#include <cstdlib>
#include <system_error>

#ifndef HOVERWEB_SOURCE_ASSETS
#define HOVERWEB_SOURCE_ASSETS ""
#endif

namespace hw {

namespace fs = std::filesystem;

std::vector<fs::path> assetRootCandidates(const AssetRootSearch& search) {
    if (!search.environment.empty()) return {fs::path(search.environment)};
    std::vector<fs::path> candidates;
    if (!search.program.empty()) {
        // Drops the file name, then its folder: /opt/x/bin/app gives /opt/x/share/hoverweb/assets.
        candidates.push_back(search.program.parent_path().parent_path() / "share" / "hoverweb" /
                             "assets");
    }
    if (!search.sourceAssets.empty()) candidates.push_back(search.sourceAssets);
    return candidates;
}

fs::path findAssetRoot(const AssetRootSearch& search) {
    const std::vector<fs::path> candidates = assetRootCandidates(search);
    std::error_code ec;
    for (const fs::path& candidate : candidates) {
        // With ec passed, a missing or unreadable candidate yields false instead of throwing, so
        // the next one still gets its turn.
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
    if (!search.environment.empty()) {
        throw AssetRootError("hoverweb's assets: HOVERWEB_ASSETS is '" + search.environment +
                             "', which is not a folder");
    }
    std::string tried;
    for (const fs::path& candidate : candidates) {
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    if (tried.empty()) tried = "nothing (the program's own path is unknown)";
    throw AssetRootError("hoverweb's assets are not found: tried " + tried +
                         "; set HOVERWEB_ASSETS to the assets folder");
}

fs::path assetRoot() {
    AssetRootSearch search;
    // getenv gives null for an unset variable, which must not be assigned to a std::string.
    if (const char* env = std::getenv("HOVERWEB_ASSETS"); env) search.environment = env;
    std::error_code ec;
    // On failure this returns an empty path rather than throwing, which leaves out the program's
    // candidate.
    search.program = fs::read_symlink("/proc/self/exe", ec);
    search.sourceAssets = HOVERWEB_SOURCE_ASSETS;
    return findAssetRoot(search);
}

}  // namespace hw
