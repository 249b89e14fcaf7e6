#pragma once
// Multicast events.
//
// Event<Args...>: handlers run in the order they were added. subscribe() returns a
// Subscription id for unsubscribe(). A handler may unsubscribe itself or others, or subscribe
// new handlers, while the event is being raised: removed handlers that have not run yet are
// skipped, added ones run from the next raise on. Main thread only.
//
// StaticEvent<Args...>: for process-wide events that other threads may subscribe to. The
// handler list is immutable and sits behind an atomic pointer; subscribe and unsubscribe
// replace it by compare-and-swap, and raising reads it once.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hw {

using Subscription = std::uint64_t;
inline constexpr Subscription kNoSubscription = 0;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription subscribe(Handler handler) {
        const Subscription id = ++lastId_;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    // Returns false when the id is not (or no longer) subscribed.
    bool unsubscribe(Subscription id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->id == id) {
                *it->removed = true;
                handlers_.erase(it);
                return true;
            }
        }
        return false;
    }

    void clear() {
        for (auto& entry : handlers_) *entry.removed = true;
        handlers_.clear();
    }

    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    // Raises the event. Exceptions from a handler propagate after the handlers before it ran;
    // callers that must shield the remaining handlers use invokeEach.
    void invoke(Args... args) const {
        invokeEach([](const std::exception_ptr& e) { std::rethrow_exception(e); }, args...);
    }

    // Raises the event, handing every handler's exception to onError and going on.
    template <class OnError>
    void invokeEach(OnError&& onError, Args... args) const {
        if (handlers_.empty()) return;
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) {
            if (*entry.removed) continue;
            try {
                (*entry.handler)(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

private:
    struct Entry {
        Subscription id;
        std::shared_ptr<Handler> handler;
        std::shared_ptr<bool> removed = std::make_shared<bool>(false);
    };
    std::vector<Entry> handlers_;
    Subscription lastId_ = 0;
};

template <class... Args>
class StaticEvent {
public:
    using Handler = std::function<void(Args...)>;

    StaticEvent() : list_(std::make_shared<const List>()) {}

    Subscription subscribe(Handler handler) {
        const Subscription id = nextId_.fetch_add(1) + 1;
        auto entry = std::make_shared<const Handler>(std::move(handler));
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back({id, entry});
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(next))) {
                return id;
            }
        }
    }

    bool unsubscribe(Subscription id) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>();
            next->reserve(current->size());
            bool found = false;
            for (const auto& e : *current) {
                if (e.id == id) {
                    found = true;
                } else {
                    next->push_back(e);
                }
            }
            if (!found) return false;
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(next))) {
                return true;
            }
        }
    }

    void clear() { list_.store(std::make_shared<const List>()); }

    std::size_t size() const { return list_.load()->size(); }

    // Runs the handlers of the list as it was when the raise began.
    void invoke(Args... args) const {
        const auto snapshot = list_.load();
        for (const auto& e : *snapshot) (*e.handler)(args...);
    }

private:
    struct Entry {
        Subscription id;
        std::shared_ptr<const Handler> handler;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Subscription> nextId_{0};
};

}  // namespace hw
