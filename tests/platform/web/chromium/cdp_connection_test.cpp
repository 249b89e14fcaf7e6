// The DevTools connection against a scripted peer on a pipe pair: framing, routing by id
// and session, timeouts, failing a session, and the peer going away; and parsing frame
// messages, whose image data skips the JSON lexer.

#include "platform/web/chromium/cdp_connection.h"
#include "platform/web/chromium/cdp_message.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <vector>

namespace hw::web::chromium {
namespace {

using namespace std::chrono_literals;

// The browser's side of the pipe: reads NUL-framed commands, writes raw bytes back.
class ScriptedPeer {
public:
    // Sets up one pipe for each direction. SIGPIPE is ignored because a write to a pipe whose
    // reader has gone would otherwise end the whole test program; now the write just fails.
    ScriptedPeer() {
        ::signal(SIGPIPE, SIG_IGN);
        int toPeer[2], fromPeer[2];
        EXPECT_EQ(::pipe2(toPeer, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(fromPeer, O_CLOEXEC), 0);
        peerIn_ = toPeer[0];
        clientOut_ = toPeer[1];
        clientIn_ = fromPeer[0];
        peerOut_ = fromPeer[1];
    }
    // The client's ends are closed here as well, so tests declare the peer before the connection,
    // which is then destroyed first and never uses closed descriptors.
    ~ScriptedPeer() {
        closePeer();
        ::close(clientOut_);
        ::close(clientIn_);
    }
    int clientWriteFd() const { return clientOut_; }
    int clientReadFd() const { return clientIn_; }

    // The next command the client sent, or null after `timeout`.
    Json readCommand(std::chrono::milliseconds timeout = 2000ms) {
        // One read may bring part of a message or several at once. Whatever follows the first NUL
        // stays in buffer_ for the next call, so a waiting command is returned without reading
        // again.
        for (;;) {
            if (auto end = buffer_.find('\0'); end != std::string::npos) {
                Json j = Json::parse(buffer_.substr(0, end));
                buffer_.erase(0, end + 1);
                return j;
            }
            pollfd p{peerIn_, POLLIN, 0};
            // The timeout applies to each wait for data, not to the message as a whole, so a large
            // command may take longer in all.
            if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return nullptr;
            char chunk[65536];
            const ssize_t n = ::read(peerIn_, chunk, sizeof chunk);
            if (n <= 0) return nullptr;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void writeRaw(std::string_view bytes) {
        // A write may take just part of the bytes, so the rest is sent in further rounds.
        while (!bytes.empty()) {
            const ssize_t n = ::write(peerOut_, bytes.data(), bytes.size());
            ASSERT_GT(n, 0);
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void send(const Json& message) { writeRaw(message.dump() + std::string(1, '\0')); }
    void closePeer() {
        if (peerIn_ >= 0) ::close(peerIn_);
        if (peerOut_ >= 0) ::close(peerOut_);
        // The -1 keeps the destructor from closing the same numbers again after a test has called
        // this itself; by then they could belong to another file.
        peerIn_ = peerOut_ = -1;
    }

private:
    int peerIn_, peerOut_, clientOut_, clientIn_;
    std::string buffer_;
};

// Collects everything the connection hands out, from the I/O thread.
struct Recorder {
    // The handlers run on the connection's I/O thread while the test reads from its own, so both
    // sides take this lock.
    std::mutex mutex;
    std::vector<std::string> order;  // "reply:<id>" / "event:<method>@<session>"
    std::promise<std::string> closed;
    int closedCalls = 0;

    CdpConnection::Handlers handlers() {
        return {[this](CdpEvent e) {
                    std::lock_guard lock(mutex);
                    order.push_back("event:" + e.method + "@" + e.sessionId);
                },
                [this](const std::string& reason) {
                    std::lock_guard lock(mutex);
                    // Setting a promise twice throws, so just the first call sets it, while the
                    // count lets tests check that the close was reported once.
                    if (++closedCalls == 1) closed.set_value(reason);
                }};
    }
};

// A command's answer. Declared before the connection that completes it: destroying the
// connection still runs the handlers of the commands it had pending.
struct Awaited {
    std::promise<CdpReply> promise;
    // Members are initialised in the order they are declared, so the promise has to stand before
    // the future taken from it.
    std::future<CdpReply> future = promise.get_future();
    // The handler keeps a pointer to this object, which must therefore stay in place until the
    // answer or the failure has come.
    ReplyHandler handler() {
        return [this](CdpReply r) { promise.set_value(std::move(r)); };
    }
    CdpReply get() {
        EXPECT_EQ(future.wait_for(5s), std::future_status::ready);
        return future.get();
    }
};

TEST(CdpConnection, RoutesRepliesByIdAndEventsBySession) {
    ScriptedPeer peer;
    Recorder rec;
    Awaited a, b;
    CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(), rec.handlers());

    cdp.send("Browser.getVersion", {}, {}, a.handler());
    cdp.send("Page.enable", {}, "S1", b.handler());
    const Json first = peer.readCommand();
    const Json second = peer.readCommand();
    EXPECT_EQ(first["method"], "Browser.getVersion");
    // A command for the browser itself leaves the field out and does not send an empty session.
    EXPECT_FALSE(first.contains("sessionId"));
    EXPECT_EQ(second["sessionId"], "S1");
    EXPECT_NE(first["id"], second["id"]);

    // Answers out of order, an event in between, and two messages in one write.
    peer.send({{"id", second["id"]}, {"result", {{"ok", 2}}}, {"sessionId", "S1"}});
    peer.writeRaw(
        Json{{"method", "Page.loadEventFired"}, {"sessionId", "S1"}, {"params", {}}}.dump() + '\0' +
        Json{{"id", first["id"]}, {"result", {{"product", "X"}}}}.dump() + '\0');

    EXPECT_EQ(b.get().result["ok"], 2);
    // The event was written before this answer, so once the answer is here the event has been
    // recorded as well.
    const CdpReply version = a.get();
    ASSERT_TRUE(version.ok());
    EXPECT_EQ(version.result["product"], "X");
    std::lock_guard lock(rec.mutex);
    // Answers go to their own handlers and never appear as events, although one of them names the
    // same session.
    EXPECT_EQ(rec.order, std::vector<std::string>{"event:Page.loadEventFired@S1"});
}

TEST(CdpConnection, ProtocolErrorCarriesMethodAndMessage) {
    ScriptedPeer peer;
    Recorder rec;
    Awaited a;
    CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(), rec.handlers());
    cdp.send("Page.navigate", {{"url", "nope"}}, "S", a.handler());
    const Json cmd = peer.readCommand();
    EXPECT_EQ(cmd["params"]["url"], "nope");
    peer.send({{"id", cmd["id"]},
               {"error", {{"code", -32000}, {"message", "Cannot navigate to invalid URL"}}}});
    const CdpReply r = a.get();
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->kind, CdpError::Kind::Protocol);
    EXPECT_EQ(r.error->code, -32000);
    // The method is put in front of the browser's text, so an error can be traced to its command
    // without the id.
    EXPECT_EQ(r.error->message, "Page.navigate: Cannot navigate to invalid URL");
}

TEST(CdpConnection, FramingSurvivesSplitWritesEscapedNulsAndGarbage) {
    ScriptedPeer peer;
    Recorder rec;
    Awaited a;
    CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(), rec.handlers());
    cdp.send("Runtime.evaluate", {}, {}, a.handler());
    const Json cmd = peer.readCommand();
    peer.writeRaw(std::string("{not json") + '\0');  // ignored, link stays up
    // The length of 3 is needed, because a string made from the bare literal would end at the NUL
    // after "a".
    const std::string reply =
        Json{{"id", cmd["id"]}, {"result", {{"value", std::string("a\0b", 3)}}}}.dump() + '\0';
    // Confirms that the reply holds the NUL in escaped form, so the raw one at the end is the only
    // frame mark.
    EXPECT_NE(reply.find("\\u0000"), std::string::npos);
    peer.writeRaw(reply.substr(0, 7));
    std::this_thread::sleep_for(20ms);  // let the partial message reach the reader first
    peer.writeRaw(reply.substr(7));
    EXPECT_EQ(a.get().result["value"], std::string("a\0b", 3));
}

TEST(CdpConnection, LargeMessagesBothWays) {
    ScriptedPeer peer;
    Recorder rec;
    Awaited a;
    CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(), rec.handlers());
    // 3 << 20 is 3,145,728 bytes, while a Linux pipe holds 64 KiB by default.
    const std::string big(3u << 20, 'x');  // far more than a pipe buffer
    const auto before = std::chrono::steady_clock::now();
    cdp.send("Page.setDocumentContent", {{"html", big}}, "S", a.handler());
    // The peer reads on this same thread and has not begun yet, so a send() that wrote everything
    // itself would wait forever.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "send() must not block";
    const Json cmd = peer.readCommand();
    EXPECT_EQ(cmd["params"]["html"].get<std::string>().size(), big.size());
    // The other direction: this write can finish only because the connection keeps reading on its
    // own thread.
    peer.send({{"id", cmd["id"]}, {"result", {{"data", big}}}});
    EXPECT_EQ(a.get().result["data"].get<std::string>().size(), big.size());
}

// Whatever the shape of a large message, the result is that of a plain parse.
TEST(CdpMessage, LargeMessagesParseAsAPlainParseDoes) {
    const std::string image(40000, 'A');
    const std::string cases[] = {
        // a screencast frame and a screenshot reply: the fast path
        R"({"method":"Page.screencastFrame","params":{"data":")" + image +
            R"(","metadata":{"deviceWidth":1376},"sessionId":3},"sessionId":"S"})",
        R"({"id":7,"result":{"data":")" + image + R"("},"sessionId":"S"})",
        // data with escapes, data deeper down, data inside another string, no data key
        R"({"id":7,"result":{"data":"a\"b)" + image + R"("}})",
        R"({"id":7,"result":{"x":{"params":{"data":")" + image + R"("}}}})",
        R"({"method":"Runtime.consoleAPICalled","params":{"text":"\"params\":{\"data\":\")" +
            image + R"("}})",
        R"({"method":"Network.dataReceived","params":{"text":")" + image + R"("}})",
        // not JSON
        R"({"id":7,"result":{"data":")" + image,
        R"({"id":7,"result":{"data":")" + image + R"("},)",
    };
    for (const std::string& text : cases) {
        // With false as the last argument, bad JSON gives a discarded value instead of an
        // exception, so broken and valid cases go through the same loop.
        const Json plain = Json::parse(text, nullptr, false);
        const Json fast = parseCdpMessage(text);
        // Both parsers must agree on what is not JSON; the values are compared only where there is
        // one.
        EXPECT_EQ(fast.is_discarded(), plain.is_discarded()) << text.substr(0, 60);
        if (!plain.is_discarded()) {
            EXPECT_EQ(fast, plain) << text.substr(0, 60);
        }
    }
}

TEST(CdpConnection, FramesAndRepliesInOneWriteAllArrive) {
    ScriptedPeer peer;
    std::mutex mutex;
    std::vector<std::string> frames;
    CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(),
                      {[&](CdpEvent e) {
                           std::lock_guard lock(mutex);
                           frames.push_back(e.params["data"].get<std::string>());
                       },
                       {}});
    Awaited a;
    cdp.send("Page.captureScreenshot", {}, "S", a.handler());
    const Json cmd = peer.readCommand();
    const std::string image(100000, 'Q');
    const std::string frame = Json{{"method", "Page.screencastFrame"},
                                   {"params", {{"data", image}, {"sessionId", 1}}},
                                   {"sessionId", "S"}}
                                  .dump() +
                              std::string(1, '\0');
    const std::string reply =
        Json{{"id", cmd["id"]}, {"result", {{"data", image + "R"}}}, {"sessionId", "S"}}.dump() +
        std::string(1, '\0');
    // Three messages of over 100,000 bytes each go out back to back, so frame ends fall in the
    // middle of what the reader gets at a time.
    peer.writeRaw(frame + frame + reply);
    // The added R tells the reply's data from that of the frames, so a mix-up between messages
    // would show.
    EXPECT_EQ(a.get().result["data"].get<std::string>(), image + "R");
    std::lock_guard lock(mutex);  // the events came before the reply, on the same thread
    EXPECT_EQ(frames, (std::vector<std::string>{image, image}));
}

TEST(CdpConnection, UnansweredCommandTimesOut) {
    ScriptedPeer peer;
    Recorder rec;
    Awaited slow, fast;
    CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(), rec.handlers());
    cdp.send("Page.reload", {}, "S", slow.handler(), 5000ms);
    // Sent second but due first: each command has its own deadline, and the slow one before it
    // must not hold this one back.
    cdp.send("Runtime.evaluate", {}, "S", fast.handler(), 50ms);
    const CdpReply r = fast.get();
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->kind, CdpError::Kind::Timeout);
    // Waiting 0 ms just asks for the state: the other command is still open.
    EXPECT_EQ(slow.future.wait_for(0ms), std::future_status::timeout);
    // A late answer to the expired command is dropped; the other one still arrives.
    const Json reload = peer.readCommand();
    const Json evaluate = peer.readCommand();
    // The late answer goes first, so it has been handled by the time the second one arrives.
    // Handing it to its handler would set the promise a second time, which throws.
    peer.send({{"id", evaluate["id"]}, {"result", {}}});
    peer.send({{"id", reload["id"]}, {"result", {}}});
    EXPECT_TRUE(slow.get().ok());
}

TEST(CdpConnection, FailPendingEndsOnlyThatSessionAtOnce) {
    ScriptedPeer peer;
    Recorder rec;
    Awaited crashed, other;
    CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(), rec.handlers());
    cdp.send("Runtime.evaluate", {}, "CRASHED", crashed.handler());
    cdp.send("Runtime.evaluate", {}, "OTHER", other.handler());
    // The peer never answers here, so the error can come from this call alone and need not wait
    // for a timeout.
    cdp.failPending("CRASHED", "the page crashed");
    const CdpReply r = crashed.get();
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->kind, CdpError::Kind::Closed);
    EXPECT_EQ(r.error->message, "Runtime.evaluate: the page crashed");
    // The short wait gives a wrongly ended command time to show. This one ends when the connection
    // is destroyed, which is why its Awaited is declared earlier.
    EXPECT_EQ(other.future.wait_for(20ms), std::future_status::timeout);
}

TEST(CdpConnection, DestroyingItEndsPendingCommandsBeforeItReturns) {
    ScriptedPeer peer;
    Recorder rec;
    Awaited pending;
    {
        CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(), rec.handlers());
        cdp.send("Page.navigate", {}, "S", pending.handler());
        // Reading the command proves that it was sent, so it is waiting for an answer and not
        // still queued when the connection goes.
        ASSERT_FALSE(peer.readCommand().is_null());
    }
    // No waiting time is allowed: the handler must have run before the destructor returned.
    ASSERT_EQ(pending.future.wait_for(0ms), std::future_status::ready);
    const CdpReply r = pending.future.get();
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->kind, CdpError::Kind::Closed);
    EXPECT_EQ(r.error->message, "Page.navigate: the browser connection was stopped");
    std::lock_guard lock(rec.mutex);
    EXPECT_EQ(rec.closedCalls, 0);  // a deliberate stop is no close
}

TEST(CdpConnection, PeerExitFailsPendingAndLaterCommands) {
    ScriptedPeer peer;
    Recorder rec;
    Awaited pending, later;
    CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(), rec.handlers());
    auto closed = rec.closed.get_future();
    cdp.send("Page.navigate", {}, "S", pending.handler());
    ASSERT_FALSE(peer.readCommand().is_null());
    // Closing the peer's ends gives the client an end of file, as when a browser exits.
    peer.closePeer();
    EXPECT_EQ(closed.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(closed.get(), "the browser closed the connection");
    EXPECT_EQ(pending.get().error->kind, CdpError::Kind::Closed);
    EXPECT_TRUE(cdp.isClosed());
    // A command sent after the close still gets its handler called with an error, so a caller is
    // not left waiting.
    cdp.send("Page.reload", {}, "S", later.handler());
    EXPECT_EQ(later.get().error->kind, CdpError::Kind::Closed);
    std::lock_guard lock(rec.mutex);
    // Neither the later command nor anything else may report the close a second time.
    EXPECT_EQ(rec.closedCalls, 1);
}

TEST(CdpConnection, TimersRunOnTheIoThreadInDeadlineOrder) {
    ScriptedPeer peer;
    Recorder rec;
    CdpConnection cdp(peer.clientWriteFd(), peer.clientReadFd(), rec.handlers());
    std::mutex m;
    std::vector<int> order;
    std::promise<void> done;
    // The later timer is set first, so running timers in the order they were added would give 2,
    // 1.
    cdp.after(60ms, [&] {
        std::lock_guard lock(m);
        order.push_back(2);
        done.set_value();
    });
    cdp.after(10ms, [&] {
        std::lock_guard lock(m);
        order.push_back(1);
    });
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    // The promise is set while the callback holds this lock, so taking it here waits until the
    // callback is done with the list.
    std::lock_guard lock(m);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace hw::web::chromium
