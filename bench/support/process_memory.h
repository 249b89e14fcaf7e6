#pragma once
// The memory of a process tree, as benchmarks compare it: proportional set size (PSS) of a
// process and all its descendants, read from /proc, and of a command run to hold its pages.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace hw::bench {

// Proportional set size of `root` and all its descendants, in MiB, with the anonymous part
// (memory that is not a mapped file).
struct TreeMemory {
    double pss = 0;
    double anonymous = 0;
    double rootPss = 0;  // of `root` alone: the program without its browsers
};

inline TreeMemory treeMemory(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: comm may hold spaces, so read after its last ')'.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t parent;
        if (rest >> state >> parent) children.emplace(parent, std::stoi(name));
    }
    TreeMemory total;
    std::vector<pid_t> todo{root};
    while (!todo.empty()) {
        const pid_t pid = todo.back();
        todo.pop_back();
        auto [first, last] = children.equal_range(pid);
        for (auto it = first; it != last; ++it) todo.push_back(it->second);
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string line; std::getline(rollup, line);) {
            std::istringstream fields(line);
            std::string key;
            double kib = 0;
            fields >> key >> kib;
            if (key == "Pss:") total.pss += kib / 1024;
            if (key == "Pss:" && pid == root) total.rootPss = kib / 1024;
            if (key == "Pss_Anon:") total.anonymous += kib / 1024;
        }
    }
    return total;
}

// Runs `command`, which prints {"holding":PID} and then holds its pages, and measures that
// process tree once it has settled; nullopt when it never says so.
inline std::optional<TreeMemory> heldMemory(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    char line[4096];
    const nlohmann::json holding = std::fgets(line, sizeof line, pipe)
                                       ? nlohmann::json::parse(line, nullptr, false)
                                       : nlohmann::json();
    std::optional<TreeMemory> memory;
    if (holding.is_object() && holding.contains("holding")) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        memory = treeMemory(holding["holding"].get<pid_t>());
    }
    while (std::fgets(line, sizeof line, pipe)) {
    }
    ::pclose(pipe);
    return memory;
}

}  // namespace hw::bench
