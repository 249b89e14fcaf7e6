// The main-thread dispatcher: drain order, deferral of jobs posted while draining, posts from
// other threads, failing jobs, shutdown.
#include "platform/web/dispatcher.h"
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace hw::web {
namespace {

// Posts jobs to a MainThreadDispatcher registered as an engine service and checks when, in what
// order and on which thread they run. A posted job waits in a queue until engine.step or a direct
// drain runs it on the calling thread. The queue is held by shared_ptr, so a poster can keep it
// longer than the engine, and from then on it refuses jobs.
class DispatcherTest : public ::testing::Test {
protected:
    DispatcherTest() { engine.log().setConsole(false); }
    Engine engine;
    MainThreadDispatcher& dispatcher = engine.addService<MainThreadDispatcher>(engine.log());
};

TEST_F(DispatcherTest, RunsJobsInOrderInFrameStepAndDefersJobsPostedWhileDraining) {
    std::vector<std::string> ran;
    dispatcher.post([&] {
        ran.push_back("a");
        // Posted in the middle of a drain, so it must wait for the second step even though the
        // queue is being emptied right now.
        dispatcher.post([&] { ran.push_back("posted by a"); });
    });
    dispatcher.post([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());
    engine.step(0.016f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    engine.step(0.016f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "posted by a"}));
}

TEST_F(DispatcherTest, JobsFromOtherThreadsAllRunOnTheMainThread) {
    constexpr int kThreads = 8, kJobs = 500;
    // Needs no lock: the jobs that write to it run only in drain below, on this thread and after
    // the posters were joined.
    std::vector<std::thread::id> threads;
    const auto main = std::this_thread::get_id();
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < kJobs; ++i) {
                dispatcher.post([&] { threads.push_back(std::this_thread::get_id()); });
            }
        });
    }
    for (auto& p : posters) p.join();
    dispatcher.drain();
    ASSERT_EQ(threads.size(), std::size_t{kThreads * kJobs});
    for (auto id : threads) ASSERT_EQ(id, main);
}

TEST_F(DispatcherTest, AThrowingJobIsLoggedAndTheDrainGoesOn) {
    bool after = false;
    dispatcher.post([] { throw std::runtime_error("boom"); });
    dispatcher.post([&] { after = true; });
    dispatcher.drain();
    EXPECT_TRUE(after);
    EXPECT_EQ(engine.log().countContaining("a posted job threw: boom"), 1u);
}

TEST(DispatcherLifetime, PostingAfterTheEngineIsGoneIsDropped) {
    std::shared_ptr<JobQueue> queue;
    {
        Engine engine;
        engine.log().setConsole(false);
        queue = engine.addService<MainThreadDispatcher>(engine.log()).queue();
        // Accepted but never drained; the pending count of 0 at the end also shows that this job
        // did not stay behind in the queue.
        EXPECT_TRUE(queue->post([] {}));
    }
    EXPECT_FALSE(queue->post([] { FAIL() << "ran after shutdown"; }));
    EXPECT_EQ(queue->pending(), 0u);
}

}  // namespace
}  // namespace hw::web
