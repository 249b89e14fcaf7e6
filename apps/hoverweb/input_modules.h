#pragma once
// The choice between the two input modules a scene's event system may carry: the touch module
// (TouchInputModule) and the gaze module (the first input module that is not a touch module).
// One is enabled and the other disabled, so the event system runs the chosen one from the
// next frame on. Used by the viewer's F2 key and by scenario steps. Main thread only.

#include <optional>
#include <stdexcept>
#include <string>

namespace hw {
class Engine;
}

namespace hw::app {

enum class InputMode { Touch, Gaze };

// Thrown when the scene lacks what the switch needs; the message names it.
class InputModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the current event system carries a gaze module.
bool hasGazeModule();
// Whether it carries a touch module too, so that the two can be switched.
bool hasTouchModule();

// Switches the current event system to `mode`, or to the other module when none is given.
// Returns a line saying which module runs now ("Input: gaze (NvrGazeInputModule)").
std::string switchInputModule(Engine& engine, std::optional<InputMode> mode);

}  // namespace hw::app
