// hoverweb_soak: a long monkey run for a report (scripts/soak.sh).
//
//   hoverweb_soak --frames 1000000 --seed 7 [--web chromium] [--scenario out.json]
//
// Prints the frames run, the inputs given by kind, the most windows and objects seen, and the
// first broken promise, if any; with --scenario it also writes the inputs as a scenario for
// `hoverweb run`. Exits 0 when every promise held, 1 otherwise.
#include "monkey.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"hoverweb_soak: random input on the AR browser with checks every frame"};
    hw::app::MonkeyOptions options;
    std::string scenario;
    app.add_option("--frames", options.frames, "frames to run")->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "seed of every random choice");
    app.add_option("--web", options.web, "web backend")->check(CLI::IsMember({"sim", "chromium"}));
    app.add_option("--scenario", scenario, "write the inputs as a scenario file");
    CLI11_PARSE(app, argc, argv);
    options.record = !scenario.empty();

    const auto start = std::chrono::steady_clock::now();
    const hw::app::MonkeyReport r = hw::app::runMonkey(options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int inputs = 0;
    for (const auto& [kind, n] : r.inputs) inputs += n;
    std::cout << "soak: seed " << options.seed << ", " << r.frames << " frames in "
              << static_cast<int>(seconds) << " s, " << inputs << " inputs (";
    const char* separator = "";
    for (const auto& [kind, n] : r.inputs) {
        std::cout << separator << kind << " " << n;
        separator = ", ";
    }
    std::cout << ")\nsoak: at most " << r.mostWindows << " windows, " << r.fewestObjects << " to "
              << r.mostObjects << " objects\n";
    if (options.record) std::ofstream(scenario) << r.scenario.dump(2) << "\n";
    if (!r.violations.empty()) {
        std::cout << "soak: FAILED at " << r.violations.front() << "\n";
        return 1;
    }
    std::cout << "soak: every promise held on every frame\n";
    return 0;
}
