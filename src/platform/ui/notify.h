#pragma once
// Raising a component's notification so that a throwing listener cannot stop the others:
// each exception is logged through the engine with the component and the notification's name.

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"

#include <string_view>

namespace hw::ui {

template <class... Args, class... Values>
void notify(const Component& owner, const Event<Args...>& event, std::string_view name,
            Values&&... values) {
    event.invokeEach(
        [&](const std::exception_ptr& e) { owner.engine().reportException(&owner, name, e); },
        std::forward<Values>(values)...);
}

}  // namespace hw::ui
