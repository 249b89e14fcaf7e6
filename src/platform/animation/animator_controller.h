#pragma once
// AnimatorController: a small state machine asset (file extension ".controller.json", the
// format is in docs/FILES.md). Named parameters (triggers, bools, floats); states whose
// property tracks set fields of components over time; transitions from one state or from
// any state on a trigger, bool or float condition, with an optional blend duration; a
// default state. Animators (animator.h) run it; the asset itself holds no run-time state.

#include "platform/engine/asset.h"
#include "platform/engine/math.h"
#include "platform/io/json_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw::animation {

class AnimatorController final : public Asset {
public:
    enum class ParameterType { Trigger, Bool, Float };
    struct Parameter {
        std::string name;
        ParameterType type;
        float defaultValue = 0;  // bools and triggers: 0 or 1
    };

    // What the keys of a track hold: numbers, booleans or vectors of 2 to 4 numbers
    // (colours "#rrggbb" count as 4).
    enum class KeyKind { Number, Bool, Vector };
    struct Key {
        float time;
        Vec4 value;
    };
    struct Track {
        std::string target;     // object path below the animator's object; "" = that object
        std::string component;  // registered component type, or "Transform"
        std::string field;      // scene name of the field
        KeyKind kind;
        int size;  // numbers per key: 1 for numbers and bools
        std::vector<Key> keys;
        // The value at `time` (held before the first key and after the last).
        Vec4 sample(float time) const;
        std::string describe() const;  // "Prompt/CanvasGroup.alpha"
    };
    struct State {
        std::string name;
        bool loop = false;
        float length = 0;  // the last key's time
        std::vector<Track> tracks;
    };

    enum class Condition { Trigger, IsTrue, IsFalse, Greater, Less };
    struct Transition {
        int from;  // state index, or kAnyState
        int to;
        int parameter;
        Condition condition;
        float threshold = 0;
        float duration = 0;  // seconds over which the new state's tracks blend in
    };
    static constexpr int kAnyState = -1;

    // Reads a controller file; errors name the file and the JSON path.
    static std::unique_ptr<AnimatorController> load(const io::JsonReader& file);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    std::optional<int> parameterIndex(std::string_view name) const;
    std::optional<int> stateIndex(std::string_view name) const;

private:
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

}  // namespace hw::animation
