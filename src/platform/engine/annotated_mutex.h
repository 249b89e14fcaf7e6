#pragma once
// Mutex and MutexLock: a std::mutex that clang's thread-safety analysis (-Wthread-safety)
// knows, and the annotations that say what it guards.
//
//   Mutex mutex_;
//   int epoch_ GUARDED_BY(mutex_) = 0;
//   void openLocked() REQUIRES(mutex_);  // the caller holds mutex_
//   void open() {
//       MutexLock lock(mutex_);
//       openLocked();
//   }
//
// Under clang the build checks that guarded members are touched and `REQUIRES` functions
// called only with the mutex held, so a `...Locked` name is a promise the compiler keeps. A
// lambda that runs under the lock says so with `REQUIRES` after its parameter list. Under
// other compilers the annotations are empty and Mutex is a plain std::mutex.
//
// Threads: a Mutex is used from any thread; a MutexLock belongs to the thread that made it.

#include <mutex>

#if defined(__clang__)
#define HW_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define HW_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) HW_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY HW_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) HW_THREAD_ANNOTATION(guarded_by(x))
#define REQUIRES(...) HW_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) HW_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) HW_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) HW_THREAD_ANNOTATION(release_capability(__VA_ARGS__))

namespace hw {

class CAPABILITY("mutex") Mutex {
public:
    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }

private:
    std::mutex mutex_;
};

// Holds a Mutex for its scope.
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~MutexLock() RELEASE() { mutex_.unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& mutex_;
};

}  // namespace hw
