/*
 * Collects one frame's keyboard input as key strings, typed characters before named keys, then
 * raises keyTyped for one after the other.
 */
#include "platform/webview/hardware_keyboard_listener.h"

#include "platform/engine/engine.h"
#include "platform/engine/key_string.h"
#include "platform/io/reflection.h"
#include "platform/webview/register_module.h"

namespace hw::webview {

HardwareKeyboardListener& HardwareKeyboardListener::instantiate(Engine& engine) {
    return engine.createObject("HardwareKeyboardListener").addComponent<HardwareKeyboardListener>();
}

void HardwareKeyboardListener::update() {
    const Input& input = engine().input();
    std::vector<std::string> keys = keyStringsOfText(input.inputString());
    for (KeyCode code : input.keysPressedThisFrame()) {
        // Key codes without a named key give an empty name and are skipped.
        if (std::string_view name = namedKeyFor(code); !name.empty()) keys.emplace_back(name);
    }
    for (const std::string& key : keys) {
        keyTyped.invokeEach(
            [&](const std::exception_ptr& e) { engine().reportException(this, "keyTyped", e); },
            key);
        // A handler may destroy or deactivate the listener; the frame's remaining keys are then
        // dropped, not raised later.
        if (isDestroyed() || !isActiveAndEnabled()) return;
    }
}

void registerHardwareKeyboardListener(io::Registry& registry) {
    io::registerComponent<HardwareKeyboardListener>(registry, "HardwareKeyboardListener");
}

}  // namespace hw::webview
