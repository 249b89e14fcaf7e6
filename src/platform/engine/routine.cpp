/*
 * Runs coroutines across frames: start() takes over a routine's frame and resumes it until it
 * first parks or ends, and resumeFrame() and resumeEndOfFrame() later resume those whose wait is
 * over. A co_await on a frame wait reaches Scheduler::park() through the entry pointer in the
 * promise, which puts the entry on one of two wait lists. Those lists hold raw pointers, so
 * finish() moves an ended entry from entries_ to finished_, and collect() purges the lists before
 * freeing it.
 */
#include "platform/engine/routine.h"

#include "platform/engine/time.h"

#include <algorithm>
#include <stdexcept>

namespace hw {

namespace detail {
// One started routine: its frames, its owner and what it waits for.
struct RoutineEntry {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Scheduler* scheduler = nullptr;
    Routine::Handle root;
    // Innermost coroutine, the one to resume; it differs from root while a sub-routine is being
    // awaited.
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    std::uint64_t waitFrame = 0;
    double resumeAt = 0;
    std::function<bool()> until;
    bool stopped = false;
    bool running = false;
    bool finished = false;
    std::size_t ownerSlot = 0;  // index in the scheduler's list of the owner's routines
};
}  // namespace detail

// Jumps straight to the awaiting parent when a sub-routine ends. A root has no continuation, so
// the no-op handle gives control back to Scheduler::resume().
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto next = h.promise().continuation) return next;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    // The child needs the entry too, or a frame wait inside it would throw in park().
    child.promise().entry = parent.promise().entry;
    child.promise().continuation = parent;
    if (auto* e = parent.promise().entry) e->leaf = child;
    return child;
}

void Routine::Awaiter::await_resume() {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

namespace detail {
void park(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineEntry* e = h.promise().entry;
    if (!e) throw std::logic_error("a routine awaited a frame wait without being started");
    e->scheduler->park(e, h, kind, seconds, std::move(until));
}
}  // namespace detail

// Both counters are kept as references and read anew at each check, so they must outlive the
// scheduler.
Scheduler::Scheduler(const std::uint64_t& frameCount, const double& time, ErrorHandler onError)
    : frameCount_(frameCount), time_(time), onError_(std::move(onError)) {}

Scheduler::~Scheduler() {
    stopEverything();
}

RoutineHandle Scheduler::start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry* e = entry.get();
    e->id = ++lastId_;
    e->owner = owner;
    e->scheduler = this;
    e->root = routine.release();
    e->root.promise().entry = e;
    e->leaf = e->root;
    // Both maps must hold the entry before resume(), since a routine that never suspends reaches
    // finish() inside that call and is looked up there.
    entries_.emplace(e->id, std::move(entry));
    std::vector<RoutineEntry*>& owned = byOwner_[owner];
    e->ownerSlot = owned.size();
    owned.push_back(e);
    const RoutineHandle handle{e->id};
    resume(e);
    return handle;
}

void Scheduler::park(RoutineEntry* e, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
                     std::function<bool()> until) {
    e->leaf = leaf;
    e->wait = kind;
    e->waitFrame = frameCount_;
    // Seconds{0.5} awaited at time 2.0 gives 2.5; with the tolerance, resumeFrame() already
    // accepts 2.499995.
    e->resumeAt = time_ + seconds;
    e->until = std::move(until);
    (kind == WaitKind::EndOfFrame ? endOfFrameWaits_ : frameWaits_).push_back(e);
}

void Scheduler::resume(RoutineEntry* e) {
    e->wait = WaitKind::None;
    e->running = true;
    e->leaf.resume();
    e->running = false;
    // A stop made while the routine was running takes effect here, because a coroutine frame must
    // not be destroyed while it executes.
    if (e->stopped || e->root.done()) finish(e);
}

void Scheduler::finish(RoutineEntry* e) {
    if (e->finished) return;
    e->finished = true;
    // What a stopped routine threw is dropped. The finished flag is already set, so a handler that
    // stops this routine again gets an early return.
    if (!e->stopped && e->root.promise().exception && onError_) {
        onError_(e->owner, e->root.promise().exception);
    }
    e->root.destroy();
    e->until = nullptr;
    if (auto owned = byOwner_.find(e->owner); owned != byOwner_.end()) {
        std::vector<RoutineEntry*>& list = owned->second;
        // Removes by swapping with the last element: taking A out of [A, B, C] gives [C, B], and
        // C's ownerSlot changes from 2 to 0.
        list[e->ownerSlot] = list.back();
        list[e->ownerSlot]->ownerSlot = e->ownerSlot;
        list.pop_back();
        if (list.empty()) byOwner_.erase(owned);
    }
    auto it = entries_.find(e->id);
    finished_.push_back(std::move(it->second));
    entries_.erase(it);
}

void Scheduler::collect() {
    if (finished_.empty()) return;
    // Must come before the clear below, as the predicate reads entries that finished_ still owns.
    std::erase_if(frameWaits_, [](RoutineEntry* e) { return e->finished; });
    std::erase_if(endOfFrameWaits_, [](RoutineEntry* e) { return e->finished; });
    finished_.clear();
}

void Scheduler::stop(RoutineHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) return;
    RoutineEntry* e = it->second.get();
    e->stopped = true;
    if (!e->running) finish(e);
}

void Scheduler::stopAll(const Component* owner) {
    const auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // Works on a copy, since finish() reorders the owner's list and erases it once empty.
    const std::vector<RoutineEntry*> owned = it->second;
    for (RoutineEntry* e : owned) {
        e->stopped = true;
        if (!e->running) finish(e);
    }
}

void Scheduler::stopEverything() {
    std::vector<RoutineEntry*> all;
    for (const auto& [id, p] : entries_) all.push_back(p.get());
    for (RoutineEntry* e : all) {
        e->stopped = true;
        if (!e->running) finish(e);
    }
    collect();
}

std::size_t Scheduler::countOwnedBy(const Component* owner) const {
    const auto it = byOwner_.find(owner);
    return it == byOwner_.end() ? 0 : it->second.size();
}

void Scheduler::resumeFrame() {
    std::vector<RoutineEntry*> batch;
    // Routines that park again during this pass land in the emptied member list and are not looked
    // at until the next one.
    batch.swap(frameWaits_);
    std::vector<RoutineEntry*> keep;
    for (RoutineEntry* e : batch) {
        if (e->finished) continue;
        bool ready = false;
        switch (e->wait) {
            case WaitKind::NextFrame:
                // A routine parked in frame 7 stays parked for all of frame 7 and is ready from
                // frame 8.
                ready = frameCount_ > e->waitFrame;
                break;
            case WaitKind::Seconds:
                ready = time_ + kTimeTolerance >= e->resumeAt;
                break;
            case WaitKind::Until:
                try {
                    ready = !e->until || e->until();
                } catch (...) {
                    if (onError_) onError_(e->owner, std::current_exception());
                    // The predicate's exception goes to the handler, not into the coroutine, which
                    // ends here without being resumed.
                    e->stopped = true;
                    finish(e);
                    continue;
                }
                break;
            default:
                ready = true;
        }
        if (ready) {
            resume(e);
        } else {
            keep.push_back(e);
        }
    }
    // Routines that were not ready keep their place ahead of those parked while resuming.
    keep.insert(keep.end(), frameWaits_.begin(), frameWaits_.end());
    frameWaits_.swap(keep);
}

void Scheduler::resumeEndOfFrame() {
    std::vector<RoutineEntry*> batch;
    // Without the swap, a routine that loops on EndOfFrame would add itself to the list being
    // walked.
    batch.swap(endOfFrameWaits_);
    for (RoutineEntry* e : batch) {
        if (!e->finished) resume(e);
    }
    collect();
}

}  // namespace hw
