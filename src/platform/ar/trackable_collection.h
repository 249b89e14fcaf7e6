#pragma once
// TrackableCollection: the trackables a manager currently has an object for, by id, in the
// order they were added. Entries whose object was destroyed are skipped. Main thread.

#include "platform/ar/ar_types.h"
#include "platform/engine/object.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace hw::ar {

template <class T>
class TrackableCollection {
public:
    std::size_t count() const {
        return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(),
                                                      [](const Entry& e) { return bool(e.ref); }));
    }
    bool empty() const { return count() == 0; }
    // The trackable with that id, or nullptr.
    T* get(const TrackableId& id) const {
        for (const Entry& e : items_) {
            if (e.id == id) return e.ref.get();
        }
        return nullptr;
    }
    // The live trackables, in the order they were added.
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (const Entry& e : items_) {
            if (T* t = e.ref.get()) out.push_back(t);
        }
        return out;
    }

    void add(const TrackableId& id, T& item) { items_.push_back({id, Ref<T>(item)}); }
    void remove(const TrackableId& id) {
        std::erase_if(items_, [&](const Entry& e) { return e.id == id; });
    }
    void clear() { items_.clear(); }

private:
    struct Entry {
        TrackableId id;
        Ref<T> ref;
    };
    std::vector<Entry> items_;
};

}  // namespace hw::ar
