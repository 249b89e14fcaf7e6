#include "platform/web/dispatcher.h"

#include "platform/engine/log.h"

#include <exception>
#include <utility>

namespace hw::web {

bool JobQueue::post(Job job) {
    if (!job) return false;
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    jobs_.push_back(std::move(job));
    return true;
}

std::size_t JobQueue::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

std::vector<Job> JobQueue::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(jobs_, {});
}

void JobQueue::close() {
    std::vector<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(jobs_);
    }
    // `dropped` is destroyed outside the lock: a job's captures may post from destructors.
}

MainThreadDispatcher::MainThreadDispatcher(Log& log)
    : log_(log), queue_(std::make_shared<JobQueue>()) {}

MainThreadDispatcher::~MainThreadDispatcher() {
    queue_->close();
}

std::size_t MainThreadDispatcher::drain() {
    // Taking the whole batch first is what defers jobs posted during the drain to the next one.
    std::vector<Job> jobs = queue_->take();
    for (Job& job : jobs) {
        try {
            job();
        } catch (const std::exception& e) {
            log_.error(std::string("MainThreadDispatcher: a posted job threw: ") + e.what());
        } catch (...) {
            log_.error("MainThreadDispatcher: a posted job threw a non-standard exception");
        }
    }
    return jobs.size();
}

void MainThreadDispatcher::shutdown() {
    queue_->close();
}

}  // namespace hw::web
