// hoverweb_fuzz: the libFuzzer entry points, dispatching to the target named by
// `--target=NAME` (libFuzzer leaves flags that start with "--" to the program).
#include "fuzz_target.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace hw::fuzz {

namespace {

// Keeps a table from target name to function, picks one entry at start-up and runs it on each
// input. RegisterTarget objects in other files fill the table during static initialisation, so it
// lives inside a function and is built on first use, whichever file comes first.
// LLVMFuzzerInitialize must set `chosen` before LLVMFuzzerTestOneInput calls through it.
std::map<std::string, TargetFunction>& targets() {
    static std::map<std::string, TargetFunction> all;
    return all;
}

TargetFunction chosen = nullptr;

}  // namespace

RegisterTarget::RegisterTarget(const char* name, TargetFunction run) {
    targets()[name] = run;
}

const std::filesystem::path& assetsDir() {
    static const std::filesystem::path dir = HOVERWEB_ASSETS_DIR;
    return dir;
}

InputAssetRoot& InputAssetRoot::get() {
    static InputAssetRoot root;
    return root;
}

InputAssetRoot::InputAssetRoot() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hoverweb-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and `tmpl` holds the real
    // path afterwards.
    if (!::mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    root_ = tmpl;
    // Copied, not linked: the store refuses links that lead out of its root.
    std::filesystem::copy(assetsDir(), root_, std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(root_ / "fuzz");
    // The exit handler cannot capture, and it runs after the InputAssetRoot singleton is
    // destroyed. This copy is built before the handler is registered, so it outlives it.
    static const std::filesystem::path made = root_;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
}

std::string InputAssetRoot::write(std::string_view name, std::string_view input) const {
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(root_ / "fuzz" / name, std::ios::binary)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    return "fuzz/" + std::string(name);
}

}  // namespace hw::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace hw::fuzz;
    std::string name;
    for (int i = 1; i < *argc; ++i) {
        // 9 is the length of "--target=". If the flag is repeated, the last one wins.
        if (std::strncmp((*argv)[i], "--target=", 9) == 0) name = (*argv)[i] + 9;
    }
    const auto it = targets().find(name);
    if (it == targets().end()) {
        std::string list;
        for (const auto& [n, f] : targets()) list += " " + n;
        std::fprintf(stderr, "hoverweb_fuzz: give --target=NAME, one of:%s\n", list.c_str());
        std::exit(2);
    }
    chosen = it->second;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hw::fuzz::chosen(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
