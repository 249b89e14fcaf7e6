#pragma once
// LayoutStore: keeps the window layout in a folder (the profile's) as "windows.json".
//
// An engine service; the application installs it with the folder, and without one nothing is
// kept (scenarios and tests run on a throw-away room unless they name a folder).
//
// Saving hands the layout to a writer thread and returns at once: the thread writes the JSON
// into "windows.json.tmp", flushes it to the disk and renames it over "windows.json", so a
// crash or a full disk leaves the last good file, never half of one. Layouts handed over
// while one is being written replace each other; the newest goes next. flush() (and the
// engine's shutdown) waits for the writer. A failed write is logged, and the next save tries
// again.
//
// Loading a file that cannot be read as a layout keeps it aside as "windows.json.damaged"
// ("windows.json.damaged-2", ... when that is taken), logs the reason with the file and the
// JSON path, and starts with no windows: nothing is silently emptied.
//
// Ownership: the engine owns the service. load/save/flush are called on the main thread.

#include "platform/engine/service.h"
#include "windows/window_layout.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

namespace hw {
class Engine;
}

namespace hw::windows {

class LayoutStore final : public EngineService {
public:
    static constexpr const char* kFileName = "windows.json";

    // Adds the store to `engine`, keeping its layout in `folder` (made when missing).
    static LayoutStore& install(Engine& engine, std::filesystem::path folder);
    // The engine's store, or null when nothing is kept.
    static LayoutStore* of(const Engine& engine);

    LayoutStore(Engine& engine, std::filesystem::path folder);
    ~LayoutStore() override;

    const std::filesystem::path& file() const { return file_; }
    // The kept layout; empty when there is none or it was damaged (see above).
    WindowLayout load();
    void save(WindowLayout layout);
    void flush();
    void shutdown() override { flush(); }

private:
    void run();
    void write(const WindowLayout& layout);
    void keepAside(const std::string& reason);

    Engine* engine_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<WindowLayout> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace hw::windows
