#pragma once
// Multicast events with scoped connections.
//
// Event<Owner, Args...>: handlers run in the order they were added. Anyone may subscribe;
// only Owner (a friend) raises, so an event says who sends it. subscribe() returns a
// Connection that removes the handler when it is destroyed or disconnected: whoever
// subscribes keeps the Connection as long as the handler may run (a component holds the
// connections of the handlers that capture it), so a handler never outlives what it points
// to. A Connection may outlive its event (it then does nothing). Copying an event (as when a
// record holding one is copied) gives an event without handlers, since the connections belong
// to the original; moving it keeps them. A handler may disconnect
// itself or others, or subscribe new handlers, while the event is raised: removed handlers
// that have not run yet are skipped, added ones run from the next raise on. Main thread only.
//
// StaticEvent<Owner, Args...>: for process-wide events that other threads may subscribe to.
// The handler list is immutable and sits behind an atomic pointer; subscribing and
// disconnecting replace it by compare-and-swap, and raising reads it once.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hw {

namespace detail {

// What a Connection disconnects from: the shared state of one event.
class ConnectionTarget {
public:
    virtual ~ConnectionTarget() = default;
    virtual void disconnect(std::uint64_t id) = 0;
    virtual bool contains(std::uint64_t id) const = 0;
};

}  // namespace detail

// A handler's place in an event. Move-only; disconnects when destroyed.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::ConnectionTarget> target, std::uint64_t id)
        : target_(std::move(target)), id_(id) {}
    Connection(Connection&& other) noexcept
        : target_(std::move(other.target_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            target_ = std::move(other.target_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (id_ == 0) return;
        if (auto target = target_.lock()) target->disconnect(id_);
        target_.reset();
        id_ = 0;
    }

    // True while the handler is subscribed and its event exists.
    bool connected() const {
        if (id_ == 0) return false;
        const auto target = target_.lock();
        return target && target->contains(id_);
    }

private:
    std::weak_ptr<detail::ConnectionTarget> target_;
    std::uint64_t id_ = 0;
};

template <class Owner, class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event& other) {
        if (this != &other) clear();
        return *this;
    }
    Event(Event&& other) noexcept
        : state_(std::exchange(other.state_, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            clear();
            state_ = std::exchange(other.state_, std::make_shared<State>());
        }
        return *this;
    }

    [[nodiscard]] Connection subscribe(Handler handler) {
        const std::uint64_t id = ++state_->lastId;
        state_->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return Connection(state_, id);
    }

    std::size_t size() const { return state_->handlers.size(); }
    bool empty() const { return state_->handlers.empty(); }

private:
    friend Owner;

    // Raises the event. Exceptions from a handler propagate after the handlers before it ran;
    // callers that must shield the remaining handlers use invokeEach.
    void invoke(Args... args) const {
        invokeEach([](const std::exception_ptr& e) { std::rethrow_exception(e); }, args...);
    }

    // Raises the event, handing every handler's exception to onError and going on.
    // The handlers are read once, at the start: the event itself may move or go during the
    // raise.
    template <class OnError>
    void invokeEach(OnError&& onError, Args... args) const {
        if (state_->handlers.empty()) return;
        const auto snapshot = state_->handlers;
        for (const auto& entry : snapshot) {
            if (*entry.removed) continue;
            try {
                (*entry.handler)(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

    void clear() {
        for (auto& entry : state_->handlers) *entry.removed = true;
        state_->handlers.clear();
    }

    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
        std::shared_ptr<bool> removed = std::make_shared<bool>(false);
    };
    struct State final : detail::ConnectionTarget {
        std::vector<Entry> handlers;
        std::uint64_t lastId = 0;
        void disconnect(std::uint64_t id) override {
            for (auto it = handlers.begin(); it != handlers.end(); ++it) {
                if (it->id == id) {
                    *it->removed = true;
                    handlers.erase(it);
                    return;
                }
            }
        }
        bool contains(std::uint64_t id) const override {
            for (const auto& e : handlers) {
                if (e.id == id) return true;
            }
            return false;
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

template <class Owner, class... Args>
class StaticEvent {
public:
    using Handler = std::function<void(Args...)>;

    StaticEvent() = default;
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;

    [[nodiscard]] Connection subscribe(Handler handler) {
        const std::uint64_t id = state_->nextId.fetch_add(1) + 1;
        auto entry = std::make_shared<const Handler>(std::move(handler));
        auto current = state_->list.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back({id, entry});
            if (state_->list.compare_exchange_weak(current, std::shared_ptr<const List>(next))) {
                return Connection(state_, id);
            }
        }
    }

    std::size_t size() const { return state_->list.load()->size(); }

private:
    friend Owner;

    // Runs the handlers of the list as it was when the raise began.
    void invoke(Args... args) const {
        const auto snapshot = state_->list.load();
        for (const auto& e : *snapshot) (*e.handler)(args...);
    }

    void clear() { state_->list.store(std::make_shared<const List>()); }

    struct Entry {
        std::uint64_t id;
        std::shared_ptr<const Handler> handler;
    };
    using List = std::vector<Entry>;
    struct State final : detail::ConnectionTarget {
        std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
        std::atomic<std::uint64_t> nextId{0};
        void disconnect(std::uint64_t id) override {
            auto current = list.load();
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
                if (!found) return;
                if (list.compare_exchange_weak(current, std::shared_ptr<const List>(next))) return;
            }
        }
        bool contains(std::uint64_t id) const override {
            for (const auto& e : *list.load()) {
                if (e.id == id) return true;
            }
            return false;
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace hw
