// Multicast events: scoped connections, changes during dispatch, and the lock-free static event
// under threads.
#include "platform/engine/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace hw {
namespace {

// Owns the events under test, so the test can raise them.
struct Sender {
    Event<Sender, int> changed;
    Event<Sender> pinged;
    StaticEvent<Sender> broadcast;
    void change(int v) { changed.invoke(v); }
    void ping() { pinged.invoke(); }
    template <class OnError>
    void pingEach(OnError&& onError) {
        pinged.invokeEach(std::forward<OnError>(onError));
    }
    void shout() { broadcast.invoke(); }
};

TEST(EventTest, HandlersRunInOrderAndDisconnectDuringDispatchSkipsRemoved) {
    Sender s;
    std::vector<std::string> calls;
    Connection second;
    const Connection first = s.changed.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.disconnect();  // removes a handler that has not run yet
    });
    second = s.changed.subscribe([&](int) { calls.push_back("second"); });
    const Connection third = s.changed.subscribe([&](int) { calls.push_back("third"); });
    s.change(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
    EXPECT_FALSE(second.connected());
}

TEST(EventTest, HandlerMayRemoveItselfAndAddOthersDuringDispatch) {
    Sender s;
    int added = 0, self = 0;
    Connection own, later;
    own = s.pinged.subscribe([&] {
        ++self;
        own.disconnect();
        later = s.pinged.subscribe([&] { ++added; });
    });
    s.ping();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 0);  // added during the raise: runs from the next one
    s.ping();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 1);
}

TEST(EventTest, AConnectionRemovesItsHandlerWhenItGoesAndMayOutliveItsEvent) {
    int calls = 0;
    std::optional<Sender> s(std::in_place);
    Connection kept = s->pinged.subscribe([&] { ++calls; });
    {
        const Connection scoped = s->pinged.subscribe([&] { calls += 100; });
        s->ping();
    }
    s->ping();
    EXPECT_EQ(calls, 102);  // the scoped handler ran once, before its connection went

    // Assigning over a connection disconnects what it held.
    kept = s->pinged.subscribe([&] { calls += 10; });
    s->ping();
    EXPECT_EQ(calls, 112);
    EXPECT_EQ(s->pinged.size(), 1u);

    s.reset();
    EXPECT_FALSE(kept.connected());
    kept.disconnect();  // the event is gone: nothing to do, nothing to crash
}

TEST(EventTest, InvokeEachShieldsLaterHandlersFromAThrowingOne) {
    Sender s;
    int after = 0, errors = 0;
    const Connection a = s.pinged.subscribe([] { throw std::runtime_error("x"); });
    const Connection b = s.pinged.subscribe([&] { ++after; });
    s.pingEach([&](const std::exception_ptr&) { ++errors; });
    EXPECT_EQ(after, 1);
    EXPECT_EQ(errors, 1);
}

TEST(StaticEventTest, ConcurrentSubscribeAndDisconnectLosesNoHandler) {
    Sender s;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    std::atomic<int> calls{0};
    std::vector<std::vector<Connection>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                Connection c = s.broadcast.subscribe([&] { calls.fetch_add(1); });
                if (i % 2 == 0) kept[t].push_back(std::move(c));  // the others disconnect here
            }
        });
    }
    for (auto& th : threads) th.join();
    // Every thread keeps half of its handlers.
    EXPECT_EQ(s.broadcast.size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    s.shout();
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace hw
