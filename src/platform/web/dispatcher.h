#pragma once
// MainThreadDispatcher: hands work from any thread to the engine's main thread.
//
// Backends (which may run I/O on threads of their own) and application code post jobs; the
// dispatcher runs them in frame step 5 (ServiceOrder::Dispatch), in the order they were posted.
// A job posted while the dispatcher is draining, also by a job it is running, runs at the next
// drain, one frame later, so a drain always ends.
//
//   engine.service<MainThreadDispatcher>().post([this] { refreshButtons(); });
//
// Threads: post() and JobQueue::post() may be called from any thread at any time, also after
// the engine is gone (the job is then dropped). Everything else is main-thread only.
// A job that throws is logged as an error and the drain goes on.

#include "platform/engine/service.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace hw {
class Log;
}

namespace hw::web {

using Job = std::function<void()>;

// The thread-safe queue behind a dispatcher. Posters that may outlive the engine (backend
// threads) keep a shared_ptr to it instead of a pointer to the dispatcher.
class JobQueue {
public:
    // Queues a job; returns false (dropping it) once the queue is closed.
    bool post(Job job);
    // Jobs waiting for the next drain.
    std::size_t pending() const;

private:
    friend class MainThreadDispatcher;
    std::vector<Job> take();
    void close();

    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
    bool closed_ = false;
};

class MainThreadDispatcher : public EngineService {
public:
    explicit MainThreadDispatcher(Log& log);
    ~MainThreadDispatcher() override;

    ServiceOrder order() const override { return ServiceOrder::Dispatch; }

    // Any thread.
    void post(Job job) { queue_->post(std::move(job)); }
    const std::shared_ptr<JobQueue>& queue() const { return queue_; }

    // Runs the jobs posted before this call (frame step 5; tests may call it directly).
    // Returns how many ran.
    std::size_t drain();

    void frameStep() override { drain(); }
    // Drops waiting jobs and refuses new ones: they would reach objects being destroyed.
    void shutdown() override;

private:
    Log& log_;
    std::shared_ptr<JobQueue> queue_;
};

}  // namespace hw::web
