#pragma once
// Library: the engine's bookmarks and history, and the start page made from them.
//
//   Library::setUp(engine, profile);               // the program: kept in the profile's files
//   Library& library = Library::of(engine);        // a window: stars, visits
//   library.bookmarks().toggle(url, title, nowSeconds());
//
// A window finds the library with of(), which makes one in memory when the program set none up
// (tests, scenes shown without a profile), so a window never needs to know whether the lists
// are kept. Changed lists are saved at most once a second (on the engine's frames) and when the
// engine shuts down, so a burst of navigations writes the files once.
//
// The start page (start_page.h) is rendered again on the first frame after a list changed;
// startPage() hands it to the thread that serves it. The page is served at startPageUrl(),
// which the program sets when it serves one; new windows open it, and it is not a visit.
//
// Threads: main thread; the snapshot startPage() returns may be read from any thread. The
// engine owns the service; the snapshot is shared with whoever serves it.

#include "platform/engine/service.h"
#include "profile/bookmarks.h"
#include "profile/history.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace hw {
class Engine;
}

namespace hw::profile {

class Profile;

// The newest start page, shared between the main thread (writer) and a server (reader).
class StartPageSnapshot {
public:
    std::string html() const;
    void publish(std::string html);

private:
    mutable std::mutex mutex_;
    std::string html_;
};

class Library final : public EngineService {
public:
    // Bookmarks and history kept in `profile`'s files (loaded now), before anything asks for
    // the library (std::logic_error when the engine has one). Damaged files are reported in
    // the engine's log.
    static Library& setUp(Engine& engine, const Profile& profile);
    // The engine's library, made in memory when there is none.
    static Library& of(Engine& engine);

    Library(Engine& engine, const Profile* profile);

    Bookmarks& bookmarks() { return bookmarks_; }
    const Bookmarks& bookmarks() const { return bookmarks_; }
    History& history() { return history_; }
    const History& history() const { return history_; }

    // Where the start page is served; empty when nobody serves it.
    const std::string& startPageUrl() const { return startPageUrl_; }
    void setStartPageUrl(std::string url) { startPageUrl_ = std::move(url); }
    bool isStartPage(std::string_view url) const;

    // The start page as it stands, rendered now when a list changed since it was last made.
    const std::shared_ptr<StartPageSnapshot>& startPage();

    // Saves both lists when they changed.
    void save();

    void frameStep() override;
    void shutdown() override;

private:
    Bookmarks bookmarks_;
    History history_;
    std::string startPageUrl_;
    std::shared_ptr<StartPageSnapshot> startPage_ = std::make_shared<StartPageSnapshot>();
    std::uint64_t renderedBookmarks_ = ~0ull;
    std::uint64_t renderedHistory_ = ~0ull;
    std::chrono::steady_clock::time_point lastSave_{};
};

}  // namespace hw::profile
