#pragma once
// The folder of hoverweb's bundled assets (scenes, templates, materials, the keyboard page,
// the demo), found at run time so a program that is installed or moved finds them:
//   1. $HOVERWEB_ASSETS, when set: it must name a folder;
//   2. <prefix>/share/hoverweb/assets beside the running program's <prefix>/bin (the program
//      read from /proc/self/exe, so a symbolic link or a relative start does not matter);
//   3. the source tree's assets/, for a program run from its build tree.
// Any thread; the answer is worked out on each call (cheap: a few stat calls).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace hw {

// No asset folder was found; the message names every place that was tried.
class AssetRootError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AssetRootSearch {
    std::string environment;             // $HOVERWEB_ASSETS, empty when unset
    std::filesystem::path program;       // the running program; empty when unknown
    std::filesystem::path sourceAssets;  // the source tree's assets/, empty when not built in
};

// The places tried, in order, for the search (exposed for tests and error messages).
std::vector<std::filesystem::path> assetRootCandidates(const AssetRootSearch& search);

// The first candidate that is a folder. Throws AssetRootError when none is; a set
// $HOVERWEB_ASSETS that is not a folder is an error of its own and nothing else is tried.
std::filesystem::path findAssetRoot(const AssetRootSearch& search);

// findAssetRoot for this process: its environment, /proc/self/exe and the built-in source path.
std::filesystem::path assetRoot();

}  // namespace hw
