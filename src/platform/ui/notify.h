#pragma once
// Raising a component's notification so that a throwing listener cannot stop the others:
// `event.invokeEach(listenerErrors(*this, "onClick listener"), ...)` logs each exception
// through the engine with the component and the notification's name, and goes on.

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

#include <exception>
#include <string_view>

namespace hw::ui {

inline auto listenerErrors(const Component& owner, std::string_view name) {
    return [&owner, name](const std::exception_ptr& e) {
        owner.engine().reportException(&owner, name, e);
    };
}

}  // namespace hw::ui
