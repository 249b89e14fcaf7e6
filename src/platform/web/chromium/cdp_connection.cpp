/*
 * Carries NUL-terminated JSON commands to the browser and its answers and events back, with one
 * thread polling both pipes. send() records a command in pending_ and tries to write it at once;
 * run() writes the leftovers, reads, expires deadlines and fires timers. A command that ends
 * without an answer moves from pending_ to completions_, which only the I/O thread drains, with
 * the mutex released, so handlers may call back into the connection. Callers and the loop share
 * this state under mutex_, and wakeFd_ interrupts poll when it changes. closed_ and stopping_
 * never go back to false.
 */
#include "platform/web/chromium/cdp_connection.h"

#include "platform/web/chromium/cdp_message.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace hw::web::chromium {

namespace {

// Both pipe ends need this: flushLocked() writes with the mutex held, and readAvailable() reads
// until EAGAIN, so a blocking fd would stall either one.
void setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

CdpReply failure(CdpError::Kind kind, std::string message) {
    return CdpReply{Json::object(), CdpError{kind, std::move(message)}};
}

}  // namespace

CdpConnection::CdpConnection(int writeFd, int readFd, Handlers handlers)
    : writeFd_(writeFd), readFd_(readFd), handlers_(std::move(handlers)) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    setNonBlocking(writeFd_);
    setNonBlocking(readFd_);
    // Started last, because run() uses wakeFd_ and relies on the fds being non-blocking.
    thread_ = std::thread([this] { run(); });
}

// The wake fd may be closed only after stop() has joined the thread that polls it.
CdpConnection::~CdpConnection() {
    stop();
    ::close(wakeFd_);
}

void CdpConnection::send(const std::string& method, Json params, const std::string& sessionId,
                         ReplyHandler onReply, std::chrono::milliseconds timeout) {
    if (params.is_null()) params = Json::object();  // `{}` arguments arrive as null
    Json message = {{"method", method}, {"params", std::move(params)}};
    if (!sessionId.empty()) message["sessionId"] = sessionId;
    MutexLock lock(mutex_);
    // Taking the id under the same lock that appends to outgoing_ keeps commands in id order and
    // their bytes unmixed.
    const std::uint64_t id = nextId_++;
    if (closed_ || stopping_) {
        // The handler is queued and not called here, so it runs on the I/O thread even for a
        // command that was refused at once.
        completions_.emplace_back(
            std::move(onReply),
            failure(CdpError::Kind::Closed, method + ": the browser connection is closed"));
        wake();
        return;
    }
    message["id"] = id;
    // By default dump() throws on invalid UTF-8; `replace` puts U+FFFD there instead. Control
    // characters come out escaped, so the NUL added next is the only one in the frame.
    outgoing_ += message.dump(-1, ' ', false, Json::error_handler_t::replace);
    outgoing_ += '\0';
    // Stored before the flush: if the write fails, closeLocked() finds this command in pending_
    // and fails it with the others.
    pending_.emplace(id, Pending{sessionId, method, std::move(onReply),
                                 std::chrono::steady_clock::now() + timeout});
    flushLocked();
    wake();  // the deadline may be the nearest one now, and leftovers need POLLOUT
}

// An answer that still arrives later finds no entry in pending_ and is dropped by dispatch(). An
// empty `sessionId` selects the browser-level commands.
void CdpConnection::failPending(const std::string& sessionId, const std::string& reason) {
    MutexLock lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.sessionId == sessionId) {
            completions_.emplace_back(
                std::move(it->second.handler),
                failure(CdpError::Kind::Closed, it->second.method + ": " + reason));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    wake();
}

void CdpConnection::after(std::chrono::milliseconds delay, std::function<void()> task) {
    MutexLock lock(mutex_);
    if (stopping_) return;
    timers_.emplace(std::chrono::steady_clock::now() + delay, std::move(task));
    wake();
}

// Due tasks are moved out under the lock and run without it, so a task may call after() or send().
// A task it adds, even with zero delay, waits for the next pass of the loop.
void CdpConnection::runDueTimers() {
    std::vector<std::function<void()>> due;
    {
        MutexLock lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        while (!timers_.empty() && timers_.begin()->first <= now) {
            due.push_back(std::move(timers_.begin()->second));
            timers_.erase(timers_.begin());
        }
    }
    for (auto& task : due) task();
}

bool CdpConnection::isClosed() const {
    MutexLock lock(mutex_);
    return closed_;
}

void CdpConnection::stop() {
    {
        MutexLock lock(mutex_);
        stopping_ = true;
    }
    wake();
    // A thread cannot join itself: called from a handler, this only sets the flag, and run()
    // returns on its next pass.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void CdpConnection::wake() {
    const std::uint64_t one = 1;
    // The result can be ignored: a write to the eventfd fails with EAGAIN only when its counter is
    // full, and then poll wakes anyway. Several wakes before one read merge into one.
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
}

// outgoingSent_ counts the bytes already written. With 100000 bytes queued and a pipe that takes
// 65536, it stops at 65536; run() then sees unsent data, polls for POLLOUT and calls this again
// for the other 34464.
void CdpConnection::flushLocked() {
    while (outgoingSent_ < outgoing_.size()) {
        const ssize_t n =
            ::write(writeFd_, outgoing_.data() + outgoingSent_, outgoing_.size() - outgoingSent_);
        if (n > 0) {
            outgoingSent_ += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;  // the I/O thread writes the rest when the pipe has room
        } else {
            closeLocked(std::string("writing to the browser failed: ") + std::strerror(errno));
            return;
        }
    }
    outgoing_.clear();
    outgoingSent_ = 0;
}

// The first reason wins; later calls change nothing. Handlers are only queued here, since the
// caller holds the mutex.
void CdpConnection::closeLocked(const std::string& reason) {
    if (closed_) return;
    closed_ = true;
    closeReason_ = reason;
    for (auto& [id, p] : pending_) {
        completions_.emplace_back(std::move(p.handler),
                                  failure(CdpError::Kind::Closed, p.method + ": " + reason));
    }
    pending_.clear();
    outgoing_.clear();
    outgoingSent_ = 0;
}

void CdpConnection::expireLocked(std::chrono::steady_clock::time_point now) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.deadline <= now) {
            completions_.emplace_back(
                std::move(it->second.handler),
                failure(CdpError::Kind::Timeout,
                        it->second.method + ": no answer from the browser in time"));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void CdpConnection::runCompletions() {
    std::deque<Completion> ready;
    {
        MutexLock lock(mutex_);
        // Swapping the whole queue out lets a handler cause new failures: they land in the emptied
        // completions_ and wait for the next call.
        ready.swap(completions_);
    }
    for (auto& [handler, reply] : ready) {
        if (handler) handler(std::move(reply));
    }
}

void CdpConnection::dispatch(std::string_view text) {
    Json message = parseCdpMessage(text);
    if (!message.is_object()) return;  // the browser ignores malformed input too
    // Ids are sent as unsigned numbers, so a message carrying one is an answer; anything else must
    // have a `method` to count as an event.
    if (auto id = message.find("id"); id != message.end() && id->is_number_unsigned()) {
        ReplyHandler handler;
        std::string method;
        {
            MutexLock lock(mutex_);
            auto it = pending_.find(id->get<std::uint64_t>());
            if (it == pending_.end()) return;  // timed out or failed before the answer came
            handler = std::move(it->second.handler);
            method = it->second.method;
            // Erased before its handler runs, so neither a timeout nor a close can end the same
            // command a second time.
            pending_.erase(it);
        }
        CdpReply reply;
        if (auto err = message.find("error"); err != message.end() && err->is_object()) {
            reply.error = CdpError{CdpError::Kind::Protocol,
                                   method + ": " + err->value("message", std::string("error")),
                                   err->value("code", 0)};
        } else if (auto result = message.find("result"); result != message.end()) {
            reply.result = std::move(*result);
        }
        runCompletions();  // failures decided earlier end before this answer
        if (handler) handler(std::move(reply));
        return;
    }
    auto method = message.find("method");
    if (method == message.end() || !method->is_string()) return;
    CdpEvent event;
    event.method = method->get<std::string>();
    if (auto s = message.find("sessionId"); s != message.end() && s->is_string()) {
        event.sessionId = s->get<std::string>();
    }
    if (auto p = message.find("params"); p != message.end()) event.params = std::move(*p);
    // Failures queued before this event reach their handlers first.
    runCompletions();
    if (handlers_.onEvent) handlers_.onEvent(std::move(event));
}

void CdpConnection::readAvailable() {
    constexpr std::size_t kChunk = 64 * 1024;
    for (;;) {
        // Guarantees kChunk free bytes behind incomingEnd_ for the read below; the buffer grows
        // only if moving the unfinished message did not free enough.
        if (incoming_.size() - incomingEnd_ < kChunk) {
            // Room for the next read: the unfinished message moves to the front first (an empty
            // buffer has no data pointer to move from).
            if (incomingBegin_ > 0) {
                std::memmove(incoming_.data(), incoming_.data() + incomingBegin_,
                             incomingEnd_ - incomingBegin_);
                incomingEnd_ -= incomingBegin_;
                incomingBegin_ = 0;
            }
            if (incoming_.size() - incomingEnd_ < kChunk) incoming_.resize(incomingEnd_ + kChunk);
        }
        const ssize_t n = ::read(readFd_, incoming_.data() + incomingEnd_, kChunk);
        if (n > 0) {
            const char* data = incoming_.data();
            // The bytes before this point were searched by earlier reads and hold no NUL. Say 10
            // unfinished bytes wait at the front and a read adds 30, with a NUL at index 24:
            // dispatch() gets bytes 0 to 23, incomingBegin_ becomes 25, and the 15 bytes from 25
            // to 39 wait for more.
            std::size_t scanFrom = incomingEnd_;
            incomingEnd_ += static_cast<std::size_t>(n);
            while (const void* nul = std::memchr(data + scanFrom, '\0', incomingEnd_ - scanFrom)) {
                const std::size_t end = static_cast<const char*>(nul) - data;
                // The view points into incoming_, so it is valid only until the next read moves or
                // resizes the buffer.
                dispatch(std::string_view(data + incomingBegin_, end - incomingBegin_));
                incomingBegin_ = scanFrom = end + 1;
            }
            if (incomingBegin_ == incomingEnd_) incomingBegin_ = incomingEnd_ = 0;
            // What remains here is a single message whose NUL has not come yet.
            if (incomingEnd_ - incomingBegin_ > kMaxMessageBytes) {
                MutexLock lock(mutex_);
                closeLocked("a browser message exceeded " + std::to_string(kMaxMessageBytes >> 20) +
                            " MB");
                return;
            }
        } else if (n == 0) {
            MutexLock lock(mutex_);
            closeLocked("the browser closed the connection");
            return;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        } else {
            MutexLock lock(mutex_);
            closeLocked(std::string("reading from the browser failed: ") + std::strerror(errno));
            return;
        }
    }
}

void CdpConnection::run() {
    bool closedReported = false;
    for (;;) {
        // For poll, -1 means no time limit; it stays so when neither a command nor a timer is
        // waiting.
        int timeoutMs = -1;
        bool wantWrite = false;
        bool closed = false;
        bool stopping = false;
        std::string closeReason;
        decltype(timers_) dropped;  // destroyed outside the lock
        {
            MutexLock lock(mutex_);
            stopping = stopping_;
            if (stopping) {
                // Moves the pending commands to completions_, so the runCompletions() below ends
                // them before the thread returns.
                closeLocked("the browser connection was stopped");
                dropped.swap(timers_);
            }
            const auto now = std::chrono::steady_clock::now();
            expireLocked(now);
            auto consider = [&](std::chrono::steady_clock::time_point deadline) {
                // Rounded up: with 0.4 ms left, 0 would make poll return at once and the loop spin
                // until the deadline, while 1 sleeps past it. A deadline already passed gives 0.
                const auto ms = std::max<std::int64_t>(
                    0, std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
                if (timeoutMs < 0 || ms < timeoutMs) timeoutMs = static_cast<int>(ms);
            };
            for (const auto& [id, p] : pending_) consider(p.deadline);
            if (!timers_.empty()) consider(timers_.begin()->first);
            wantWrite = outgoingSent_ < outgoing_.size();
            closed = closed_;
            if (closed) closeReason = closeReason_;
        }
        // Runs before onClosed, so the owner hears of the close only after the commands it ended
        // have failed.
        runCompletions();
        if (stopping) return;  // a deliberate stop is not reported as a close
        runDueTimers();
        if (closed && !closedReported) {
            closedReported = true;
            if (handlers_.onClosed) handlers_.onClosed(closeReason);
        }

        pollfd fds[3] = {{wakeFd_, POLLIN, 0}, {readFd_, POLLIN, 0}, {writeFd_, POLLOUT, 0}};
        // After a close only the wake fd is polled, because a pipe that has hung up would make
        // each poll return immediately. The loop itself goes on, for timers and for commands
        // refused after the close.
        const nfds_t count = closed ? 1 : (wantWrite ? 3 : 2);
        if (::poll(fds, count, timeoutMs) < 0 && errno != EINTR) {
            MutexLock lock(mutex_);
            closeLocked(std::string("poll failed: ") + std::strerror(errno));
            continue;
        }
        // Reading resets the counter to zero; otherwise the next poll would not sleep.
        if (fds[0].revents & POLLIN) {
            std::uint64_t value;
            [[maybe_unused]] auto n = ::read(wakeFd_, &value, sizeof value);
        }
        if (closed) continue;
        // Errors and hang-ups also lead to a write attempt, whose errno then supplies the close
        // reason.
        if (count == 3 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            MutexLock lock(mutex_);
            flushLocked();
        }
        // A hang-up can come with data still in the pipe, so the rest is read and dispatched
        // before the end of file closes the connection.
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) readAvailable();
    }
}

}  // namespace hw::web::chromium
