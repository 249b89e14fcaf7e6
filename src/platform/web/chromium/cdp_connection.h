#pragma once
// A DevTools protocol connection over a pipe pair: NUL-framed JSON messages, command ids,
// replies routed by id, events (with or without a sessionId) handed to one event handler.
//
//   CdpConnection cdp(process.commandFd(), process.eventFd(), {onEvent, onClosed});
//   cdp.send("Target.createTarget", {{"url", "about:blank"}}, {},
//            [](CdpReply r) { if (r.ok()) use(r.result["targetId"]); });
//
// Threads: one background I/O thread per connection reads, writes and expires commands.
// send() and failPending() may be called from any thread and never block on the peer. Reply
// handlers, the event handler and the closed handler all run on the I/O thread, one at a
// time, in the order the messages arrived; they must not block for long (post work to the
// main thread instead). Every command ends exactly once: with its reply, with a timeout,
// or at once with Closed when the connection or its session is gone.
//
// Teardown: stop() and the destructor end every command still pending with Closed ("...: the
// browser connection was stopped") and run their handlers on the I/O thread before they
// return; the closed handler does not run. So whatever a reply handler captures must outlive
// the connection. A command sent once stop() has begun may be dropped with its handler unrun.
//
// Ownership: the connection does not own the fds; their owner keeps them open until the
// connection has been stopped (stop() or the destructor).

#include "platform/engine/annotated_mutex.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hw::web::chromium {

using Json = nlohmann::json;

struct CdpError {
    enum class Kind {
        Protocol,  // the browser answered with an error
        Timeout,   // no answer in time
        Closed,    // the connection or the command's session is gone
    };
    Kind kind;
    std::string message;
    int code = 0;  // the protocol's error code for Protocol errors
};

struct CdpReply {
    Json result;  // the command's result object (empty when it failed)
    std::optional<CdpError> error;
    bool ok() const { return !error; }
};

struct CdpEvent {
    std::string sessionId;  // empty for browser-level events
    std::string method;
    Json params;
};

using ReplyHandler = std::function<void(CdpReply)>;

// How long a command waits for its answer before it fails with a timeout.
inline constexpr std::chrono::milliseconds kDefaultCommandTimeout{10000};

class CdpConnection {
public:
    struct Handlers {
        std::function<void(CdpEvent)> onEvent;
        // The peer closed its end (the browser exited) or the stream broke. Runs once, after
        // every pending command has failed with Closed.
        std::function<void(const std::string& reason)> onClosed;
    };

    // Messages larger than this end the connection (the largest seen is about 1 MB).
    static constexpr std::size_t kMaxMessageBytes = 256u << 20;

    CdpConnection(int writeFd, int readFd, Handlers handlers);
    ~CdpConnection();
    CdpConnection(const CdpConnection&) = delete;
    CdpConnection& operator=(const CdpConnection&) = delete;

    // Queues a command; `sessionId` empty for browser-level commands.
    void send(const std::string& method, Json params = Json::object(),
              const std::string& sessionId = {}, ReplyHandler onReply = {},
              std::chrono::milliseconds timeout = kDefaultCommandTimeout);

    // Fails every command still waiting on `sessionId` with Closed (a crashed or detached
    // target never answers them).
    void failPending(const std::string& sessionId, const std::string& reason);

    // Runs `task` on the I/O thread after `delay` (for follow-ups such as "no frame came
    // since the input: take a screenshot"). Tasks still waiting when the connection stops
    // are dropped; after a close they still run.
    void after(std::chrono::milliseconds delay, std::function<void()> task);

    bool isClosed() const;
    // Stops the I/O thread; pending commands fail with Closed. Safe from a handler.
    void stop();

private:
    struct Pending {
        std::string sessionId;
        std::string method;
        ReplyHandler handler;
        std::chrono::steady_clock::time_point deadline;
    };
    using Completion = std::pair<ReplyHandler, CdpReply>;

    void run();
    void readAvailable();
    void dispatch(std::string_view message);
    void runCompletions();  // runs the failed and expired commands' handlers, outside the lock
    void runDueTimers();
    void flushLocked() REQUIRES(mutex_);  // writes what the pipe takes without blocking
    void closeLocked(const std::string& reason) REQUIRES(mutex_);
    void expireLocked(std::chrono::steady_clock::time_point now) REQUIRES(mutex_);
    void wake();

    int writeFd_;
    int readFd_;
    int wakeFd_;
    Handlers handlers_;

    mutable Mutex mutex_;
    std::uint64_t nextId_ GUARDED_BY(mutex_) = 1;
    std::map<std::uint64_t, Pending> pending_ GUARDED_BY(mutex_);
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> timers_
        GUARDED_BY(mutex_);
    // Ended commands whose handlers have not run yet.
    std::deque<Completion> completions_ GUARDED_BY(mutex_);
    std::string outgoing_ GUARDED_BY(mutex_);
    std::size_t outgoingSent_ GUARDED_BY(mutex_) = 0;
    bool closed_ GUARDED_BY(mutex_) = false;
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::string closeReason_ GUARDED_BY(mutex_);

    // Bytes read and not yet dispatched are incoming_[incomingBegin_, incomingEnd_). The pipe
    // is read straight into the free tail, and a message is parsed where it lies.
    std::vector<char> incoming_;
    std::size_t incomingBegin_ = 0;
    std::size_t incomingEnd_ = 0;
    std::thread thread_;
};

}  // namespace hw::web::chromium
