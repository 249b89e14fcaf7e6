/*
 * Holds the bookmarks and history of one engine and renders the start page from them. On each
 * frame frameStep() refreshes the snapshot if a list's version has moved, then saves unsaved lists
 * if the interval has passed. setUp() must run before the first of(), which would otherwise create
 * a library without files.
 */
#include "profile/library.h"

#include "platform/engine/engine.h"
#include "profile/profile.h"
#include "profile/start_page.h"

#include <stdexcept>
#include <utility>

namespace hw::profile {

namespace {

constexpr std::chrono::seconds kSaveInterval{1};

}  // namespace

std::string StartPageSnapshot::html() const {
    std::lock_guard lock(mutex_);
    return html_;
}

void StartPageSnapshot::publish(std::string html) {
    std::lock_guard lock(mutex_);
    html_ = std::move(html);
}

Library& Library::setUp(Engine& engine, const Profile& profile) {
    if (engine.findService<Library>()) {
        throw std::logic_error("Library::setUp: the engine has a library already");
    }
    return engine.addService<Library>(engine, &profile);
}

Library& Library::of(Engine& engine) {
    if (Library* library = engine.findService<Library>()) return *library;
    return engine.addService<Library>(engine, nullptr);
}

Library::Library(Engine& engine, const Profile* profile)
    : bookmarks_(profile ? profile->bookmarksFile() : std::filesystem::path(), &engine.log()),
      history_(profile ? profile->historyFile() : std::filesystem::path(), &engine.log()) {}

bool Library::isStartPage(std::string_view url) const {
    // rfind from position 0 tests for a prefix, so the start page's address followed by a query or
    // fragment matches too. The empty check is needed because an empty prefix matches every
    // address.
    return !startPageUrl_.empty() && url.rfind(startPageUrl_, 0) == 0;
}

const std::shared_ptr<StartPageSnapshot>& Library::startPage() {
    // The rendered versions begin at the largest 64-bit value, so the first call renders even when
    // both lists are empty.
    if (renderedBookmarks_ != bookmarks_.version() || renderedHistory_ != history_.version()) {
        startPage_->publish(startPageHtml(bookmarks_, history_, startPageUrl_));
        renderedBookmarks_ = bookmarks_.version();
        renderedHistory_ = history_.version();
    }
    return startPage_;
}

void Library::save() {
    bookmarks_.save();
    history_.save();
    // Set even if a write failed; such a list stays unsaved and is tried again after the interval,
    // not on every frame.
    lastSave_ = std::chrono::steady_clock::now();
}

void Library::frameStep() {
    startPage();
    if (!bookmarks_.unsaved() && !history_.unsaved()) return;
    if (std::chrono::steady_clock::now() - lastSave_ >= kSaveInterval) save();
}

void Library::shutdown() {
    // Saves without regard to the interval, so changes from the last second are not lost.
    save();
}

}  // namespace hw::profile
