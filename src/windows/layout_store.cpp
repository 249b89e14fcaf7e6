/*
 * Stores the window layout through one background thread, so the main thread hands a layout over
 * without waiting for the disk. save() puts it in a single pending slot, run() takes it out, and
 * write() turns it into JSON and swaps the file in by rename. load() first waits for the writer to
 * be idle, then reads the file or moves a damaged one out of the way. The mutex guards the pending
 * slot and the two flags; file_ changes only from load(), while nothing is being written.
 */
#include "windows/layout_store.h"

#include "platform/engine/engine.h"
#include "platform/io/json_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace hw::windows {
namespace {

// Writes `text` to `file` and flushes it to the disk; the error's reason, or empty. The file is
// the user's own (0600): the addresses in it tell what they browse.
std::string writeDurably(const std::filesystem::path& file, const std::string& text) {
    ::unlink(file.c_str());  // one a crash left keeps its own mode otherwise
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The reason is taken before close(), which may set errno itself.
            const std::string reason = std::strerror(errno);
            ::close(fd);
            return reason;
        }
        // write() may take fewer bytes than asked: of 5000 it may take 4096, and the next round
        // sends the 904 left.
        done += std::size_t(n);
    }
    if (::fsync(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return reason;
    }
    if (::close(fd) != 0) return std::strerror(errno);
    return {};
}

}  // namespace

LayoutStore& LayoutStore::install(Engine& engine, std::filesystem::path folder) {
    return engine.addService<LayoutStore>(engine, std::move(folder));
}

LayoutStore* LayoutStore::of(const Engine& engine) {
    return engine.findService<LayoutStore>();
}

LayoutStore::LayoutStore(Engine& engine, std::filesystem::path folder)
    : engine_(&engine), folder_(std::move(folder)), file_(folder_ / kFileName) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        engine.log().error("Cannot make the folder for the saved windows " + folder_.string() +
                           ": " + error.message());
    }
    // Started last: run() uses the mutex, the conditions and the flags at once, so they must be
    // built by then.
    writer_ = std::thread([this] { run(); });
}

LayoutStore::~LayoutStore() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so run() cannot miss it between its check and its wait; the join
        // below lets a layout still pending be written.
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

WindowLayout LayoutStore::load() {
    flush();
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return {};
    try {
        return WindowLayout::parse(io::JsonReader::load(file_));
    } catch (const io::FileError& e) {
        keepAside(e.what());
    }
    return {};
}

void LayoutStore::keepAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    aside += ".damaged";
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file_;
        aside += ".damaged-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
    if (error) {
        engine_->log().error("The saved windows could not be read (" + reason +
                             "), nor kept aside (" + error.message() +
                             "); they are not restored and not saved over");
        // A file that cannot be moved is not overwritten either: saving goes elsewhere.
        file_ = folder_ / "windows-new.json";
        return;
    }
    engine_->log().error("The saved windows could not be read (" + reason + "); kept as " +
                         aside.string() + ", starting without them");
}

void LayoutStore::save(WindowLayout layout) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(layout);
    }
    wake_.notify_one();
}

void LayoutStore::flush() {
    std::unique_lock lock(mutex_);
    // writing_ covers the stretch where the layout has left pending_ but is not on the disk yet.
    idle_.wait(lock, [&] { return !pending_ && !writing_; });
}

void LayoutStore::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping with nothing left to write
        WindowLayout layout = std::move(*pending_);
        // Moving out of an optional leaves it engaged, so without the reset the loop would take
        // the moved-from layout for a new one.
        pending_.reset();
        writing_ = true;
        // Unlocked while the disk works, so save() can fill pending_ meanwhile; if B and then C
        // arrive, only C is written next.
        lock.unlock();
        write(layout);
        lock.lock();
        writing_ = false;
        if (!pending_) idle_.notify_all();
    }
}

void LayoutStore::write(const WindowLayout& layout) {
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    std::string reason = writeDurably(temporary, layout.toJson());
    if (reason.empty() && ::rename(temporary.c_str(), file_.c_str()) != 0) {
        reason = std::strerror(errno);
    }
    if (!reason.empty()) {
        ::unlink(temporary.c_str());
        engine_->log().error("Could not save the windows to " + file_.string() + ": " + reason);
    }
}

}  // namespace hw::windows
