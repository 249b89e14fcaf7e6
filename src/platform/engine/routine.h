#pragma once
// Per-frame routines on C++20 coroutines.
//
//   Routine Move() {
//       DisableButton(moveButton);
//       while (isFixed) {
//           ...
//           co_await EndOfFrame{};
//       }
//   }
//   RoutineHandle h = startRoutine(Move());   // runs to its first co_await at once
//   stopRoutine(h);
//
// Awaitables: NextFrame (resumes in frame step 7 of a later frame), EndOfFrame (step 10),
// Seconds{s} (scaled time, step 7), Until{pred} (step 7, when pred() is true), and another
// Routine (runs it as a sub-routine; resumes when it finishes, rethrowing its exception).
//
// Ownership: a Routine object owns its coroutine frame until startRoutine() hands it to the
// engine's scheduler. A started routine belongs to its component and ends when it returns,
// when it is stopped, or when the component's object is destroyed or deactivated. Main thread.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hw {

class Component;
class Scheduler;

namespace detail {
// The scheduler's record of one started routine (routine.cpp).
struct RoutineEntry;
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a sub-routine of the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{handle_}; }

private:
    friend class Scheduler;
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

// Identifies a started routine; stays valid (and harmless to stop) after the routine ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until };
// Parks the routine that is suspending at `h` until the given wait is over.
void park(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::park(h, detail::WaitKind::NextFrame, 0, {}); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::park(h, detail::WaitKind::EndOfFrame, 0, {}); }
    void await_resume() const noexcept {}
};

struct Seconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::park(h, detail::WaitKind::Seconds, seconds, {});
    }
    void await_resume() const noexcept {}
};

struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) {
        detail::park(h, detail::WaitKind::Until, 0, predicate);
    }
    void await_resume() const noexcept {}
};

// The engine's routine scheduler. Components start and stop routines through Component;
// the engine resumes them in frame steps 7 and 10.
class Scheduler {
public:
    // Receives what a routine threw, with the component that owns the routine.
    using ErrorHandler = std::function<void(const Component* owner, std::exception_ptr)>;

    Scheduler(const std::uint64_t& frameCount, const double& time, ErrorHandler onError);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle start(Component* owner, Routine routine);
    // Stopping a finished or unknown routine does nothing.
    void stop(RoutineHandle handle);
    void stopAll(const Component* owner);
    void stopEverything();

    void resumeFrame();       // step 7: NextFrame, Seconds, Until
    void resumeEndOfFrame();  // step 10: EndOfFrame

    std::size_t count() const { return entries_.size(); }
    std::size_t countOwnedBy(const Component* owner) const;

private:
    friend void detail::park(Routine::Handle h, detail::WaitKind kind, double seconds,
                             std::function<bool()> until);
    using RoutineEntry = detail::RoutineEntry;
    using WaitKind = detail::WaitKind;

    void park(RoutineEntry* e, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
              std::function<bool()> until);
    void resume(RoutineEntry* e);
    // Ends a routine: destroys its frame now; the entry itself is freed by collect(), once
    // no wait list can still point at it.
    void finish(RoutineEntry* e);
    void collect();

    const std::uint64_t& frameCount_;
    const double& time_;
    ErrorHandler onError_;
    std::uint64_t lastId_ = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<RoutineEntry>> entries_;
    // The running routines of each owner, so stopping a component's routines (every
    // destroyed or deactivated component does) costs what it owns, not what all run.
    std::unordered_map<const Component*, std::vector<RoutineEntry*>> byOwner_;
    std::vector<std::unique_ptr<RoutineEntry>> finished_;
    std::vector<RoutineEntry*> frameWaits_;
    std::vector<RoutineEntry*> endOfFrameWaits_;
};

}  // namespace hw
