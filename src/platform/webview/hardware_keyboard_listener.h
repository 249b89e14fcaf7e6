#pragma once
// HardwareKeyboardListener: reports what is typed on a hardware keyboard as key strings.
//
// A scene object of its own (instantiate()), so it can outlive or be destroyed apart from
// whatever listens to it. Every frame (update) it reads the engine's keyboard input and raises
// keyTyped once per key: first each printable character typed this frame, then each named key
// pressed this frame (Enter, Backspace, arrows, ...; see key_string.h). Main thread.
//
//   auto& keys = HardwareKeyboardListener::instantiate(engine);
//   Connection c = keys.keyTyped.subscribe([&](const std::string& key) {
//   view.handleKeyboardInput(key); });

#include "platform/engine/component.h"
#include "platform/engine/event.h"

#include <string>

namespace hw {
class Engine;
}

namespace hw::webview {

class HardwareKeyboardListener final : public Behaviour {
public:
    // A new object "HardwareKeyboardListener" at the scene root carrying the listener.
    static HardwareKeyboardListener& instantiate(Engine& engine);

    Event<HardwareKeyboardListener, const std::string&> keyTyped;

    void update() override;
};

}  // namespace hw::webview
