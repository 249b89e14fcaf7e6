// Multicast events: changes during dispatch, and the lock-free static event under threads.
#include "platform/engine/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace hw {
namespace {

TEST(EventTest, HandlersRunInOrderAndUnsubscribeDuringDispatchSkipsRemoved) {
    Event<int> e;
    std::vector<std::string> calls;
    Subscription second = 0;
    e.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.unsubscribe(second);  // removes a handler that has not run yet
    });
    second = e.subscribe([&](int) { calls.push_back("second"); });
    e.subscribe([&](int) { calls.push_back("third"); });
    e.invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
}

TEST(EventTest, HandlerMayRemoveItselfAndAddOthersDuringDispatch) {
    Event<> e;
    int added = 0, self = 0;
    Subscription id = 0;
    id = e.subscribe([&] {
        ++self;
        e.unsubscribe(id);
        e.subscribe([&] { ++added; });
    });
    e.invoke();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 0);  // added during the raise: runs from the next one
    e.invoke();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(e.unsubscribe(id));
}

TEST(EventTest, InvokeEachShieldsLaterHandlersFromAThrowingOne) {
    Event<> e;
    int after = 0, errors = 0;
    e.subscribe([] { throw std::runtime_error("x"); });
    e.subscribe([&] { ++after; });
    e.invokeEach([&](const std::exception_ptr&) { ++errors; });
    EXPECT_EQ(after, 1);
    EXPECT_EQ(errors, 1);
}

TEST(StaticEventTest, ConcurrentSubscribeAndUnsubscribeLosesNoHandler) {
    StaticEvent<> e;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            std::vector<Subscription> mine;
            for (int i = 0; i < kPerThread; ++i) {
                mine.push_back(e.subscribe([&] { calls.fetch_add(1); }));
                if (i % 2 == 1) {
                    EXPECT_TRUE(e.unsubscribe(mine.back()));
                    mine.pop_back();
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    // Every thread keeps half of its handlers.
    EXPECT_EQ(e.size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    e.invoke();
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace hw
