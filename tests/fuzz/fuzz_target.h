#pragma once
// Fuzz targets of hoverweb_fuzz, the one libFuzzer program (`--target=NAME` picks one; see
// scripts/fuzz.sh). Each target registers itself with a name and a function that takes one
// input; what a target accepts as a proper refusal (a FileError for a bad file, an
// invalid_argument for bad key text) it catches, and everything else it lets escape, so
// libFuzzer reports it with the input. Targets check the promises of what they drive with
// HW_FUZZ_CHECK, which aborts.
//
// Inputs run one after the other on the main thread; a target may keep state that it sets
// up once (an asset root) but nothing that one input leaves for the next.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace hw::fuzz {

using TargetFunction = void (*)(std::string_view input);

struct RegisterTarget {
    RegisterTarget(const char* name, TargetFunction run);
};

// The repository's assets/ folder.
const std::filesystem::path& assetsDir();

// An asset root for one input file: a copy of assets/, beside a folder "fuzz" that the input
// is written into. Made once, removed at exit.
class InputAssetRoot {
public:
    static InputAssetRoot& get();
    const std::filesystem::path& root() const { return root_; }
    // Writes `input` to fuzz/<name> and returns its asset path ("fuzz/<name>").
    std::string write(std::string_view name, std::string_view input) const;

private:
    InputAssetRoot();
    std::filesystem::path root_;
};

}  // namespace hw::fuzz

#define HW_FUZZ_CHECK(condition)                                                               \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
