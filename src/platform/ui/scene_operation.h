#pragma once
// Scene operations: public operations of components that scene files call by name from
// event-trigger entries (SceneCall). A type registers each operation with its fields, in the
// registration its module's entry calls:
//
//   ui::registerOperation<MaterialChanger>(registry, "MaterialChanger", "DestroyMenu",
//                                          &MaterialChanger::DestroyMenu);
//
// Supported signatures: void(), void(bool), void(int), void(float), void(std::string) or
// void(const std::string&), and void(BaseEventData&) or void(PointerEventData&), which
// receive the event being dispatched. A bool, int, float or string parameter takes the
// call's boolArgument, intArgument, floatArgument or stringArgument.
//
// The operations belong to the registry they were registered with (the engine's, for the
// lookups below). Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/io/type_registry.h"
#include "platform/ui/event_data.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace hw::ui {

// A call of a scene operation, as an event-trigger entry holds it.
struct SceneCall {
    Ref<SceneObject> target;
    std::string component;  // registered component type name on the target
    std::string method;     // operation name
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    LogOnce failure;  // its error is logged once
};

struct SceneOperation {
    std::string component;  // registered type name of the component that declares it
    std::string method;
    bool (*isInstance)(const Component&) = nullptr;
    // Runs the operation on `target` (an instance) with the call's argument and the event;
    // returns an error text, or "" on success.
    std::function<std::string(Component& target, const SceneCall& call, BaseEventData& event)>
        invoke;
};

namespace detail {
void addOperation(io::Registry& registry, SceneOperation op);

// Calls fn with the argument a parameter of type A takes; an error text or "".
template <class A, class Fn>
std::string invokeWith(const SceneCall& call, BaseEventData& event, Fn&& fn) {
    using V = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<V, bool>) {
        fn(call.boolArgument);
    } else if constexpr (std::is_same_v<V, int>) {
        fn(call.intArgument);
    } else if constexpr (std::is_same_v<V, float>) {
        fn(call.floatArgument);
    } else if constexpr (std::is_same_v<V, std::string>) {
        fn(call.stringArgument);
    } else if constexpr (std::is_same_v<V, BaseEventData>) {
        fn(event);
    } else if constexpr (std::is_same_v<V, PointerEventData>) {
        auto* pointer = dynamic_cast<PointerEventData*>(&event);
        if (!pointer) return "the operation needs a pointer event";
        fn(*pointer);
    } else {
        static_assert(sizeof(V) == 0, "unsupported scene operation parameter");
    }
    return {};
}
}  // namespace detail

// The operation `method` that `component` has (declared by its type or a base type);
// null when none is registered.
const SceneOperation* findOperation(const Component& component, std::string_view method);

// Runs `call` with `event`: finds the target's component of the named type and its operation.
// Returns an error text naming what is missing, or "" when the operation ran.
std::string runSceneCall(const SceneCall& call, BaseEventData& event);

template <class T, class... A>
void registerOperation(io::Registry& registry, std::string component, std::string method,
                       void (T::*op)(A...)) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to component types");
    static_assert(sizeof...(A) <= 1, "a scene operation takes at most one argument");
    SceneOperation info;
    info.component = std::move(component);
    info.method = std::move(method);
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info.invoke = [op](Component& target, const SceneCall& call,
                       BaseEventData& event) -> std::string {
        T& self = dynamic_cast<T&>(target);
        if constexpr (sizeof...(A) == 0) {
            (self.*op)();
            return {};
        } else {
            using Arg = std::tuple_element_t<0, std::tuple<A...>>;
            return detail::invokeWith<Arg>(
                call, event, [&](auto&& a) { (self.*op)(std::forward<decltype(a)>(a)); });
        }
    };
    detail::addOperation(registry, std::move(info));
}

}  // namespace hw::ui
