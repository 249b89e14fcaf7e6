#pragma once
// Engine objects and the non-owning handles that point at them.
//
// Every engine object (scene object, component, asset) owns a small shared control block.
// A Ref<T> keeps that block alive, never the object: once the engine destroys the object the
// block's flag is cleared and every Ref to it reads as null. `if (ref)` is the liveness test
// and costs one load; dereferencing a dead Ref throws DeadObjectError.
//
// Threads: objects and refs belong to the main thread. A Ref may be copied on another thread,
// but may only be tested or dereferenced on the main thread.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace hw {

class Object;

class DeadObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shared by an object and every Ref to it, so a Ref can tell that its target is gone.
struct ControlBlock {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool isAlive() const { return block_->alive; }
    const std::shared_ptr<ControlBlock>& controlBlock() const { return block_; }
    // Unique for the life of the process, never reused.
    std::uint64_t instanceId() const { return id_; }
    // The type name used in logs, files and dumps (the registered name when there is one).
    virtual std::string typeName() const;

protected:
    // Called by the owner when the object is destroyed; refs read null from then on.
    void markDead() { block_->alive = false; }
    friend class Engine;

private:
    std::shared_ptr<ControlBlock> block_;
    std::uint64_t id_;
};

// Readable name of a C++ type without the hw:: namespace.
std::string demangledTypeName(const std::type_info& info);
std::string demangledTypeName(const char* mangledName);  // from std::type_index::name()
// Names a type for Object::typeName() (the type registry gives each registered type its
// file name). Called by the registration builders, on the main thread.
void setTypeName(const std::type_info& type, std::string name);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : block_(p ? p->controlBlock() : nullptr), ptr_(p) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : block_(other.block_), ptr_(other.ptr_) {}

    // The object, or nullptr when none was set or it has been destroyed.
    T* get() const { return alive() ? ptr_ : nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    // A dead ref equals null and every other dead ref; live refs are equal when they point
    // at the same object.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return !alive(); }
    bool operator==(const T* p) const { return get() == p; }

    void reset() {
        block_.reset();
        ptr_ = nullptr;
    }

    // Downcast; null when the object is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U>
    friend class Ref;
    bool alive() const { return block_ && block_->alive; }
    T& deref() const {
        if (!alive()) {
            throw DeadObjectError(ptr_ ? "the object of type " + demangledTypeName(typeid(T)) +
                                             " has been destroyed but is still being accessed"
                                       : "reference of type " + demangledTypeName(typeid(T)) +
                                             " is not set");
        }
        return *ptr_;
    }

    std::shared_ptr<ControlBlock> block_;
    T* ptr_ = nullptr;
};

}  // namespace hw
