#pragma once
// TypeKeyedStore: at most one object of each type, made on first use and destroyed with the
// store, the last made first. The engine keeps its per-engine state in one, the type registry
// the tables other modules add to it (scene operations, links between modules).
//
// Not thread-safe: its owner's thread only.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace hw {

class TypeKeyedStore {
public:
    TypeKeyedStore() = default;
    TypeKeyedStore(const TypeKeyedStore&) = delete;
    TypeKeyedStore& operator=(const TypeKeyedStore&) = delete;
    ~TypeKeyedStore() {
        while (!entries_.empty()) entries_.pop_back();
    }

    // The store's T, made from `args` when there is none yet.
    template <class T, class... Args>
    T& get(Args&&... args) {
        if (T* found = find<T>()) return *found;
        auto made = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *made;
        entries_.push_back({std::type_index(typeid(T)), std::move(made)});
        return ref;
    }

    // The store's T, or null.
    template <class T>
    T* find() const {
        for (const Entry& e : entries_) {
            if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.object.get());
        }
        return nullptr;
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object;  // keeps T's deleter
    };
    // Few entries (a handful per engine): a search beats a hash map here.
    std::vector<Entry> entries_;
};

}  // namespace hw
