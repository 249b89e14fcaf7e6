#pragma once
// Animator: runs an AnimatorController on its object. Parameters are set by name
// (setTrigger, setBool, setFloat); each frame the animator takes at most one transition
// whose condition holds (transitions from any state first, then the current state's, in
// file order; a trigger is used up by the transition it fires), then writes the current
// state's tracks into their fields, blending them in from the fields' values over the
// transition's duration. An unknown parameter name logs a warning and changes nothing.
//
// Tracks name their field by component type and scene name (through the reflection), or
// "Transform" with localPosition, localEulerAngles or localScale; a track whose target,
// component or field is missing, or whose keys do not fit the field, logs one warning and
// is skipped. Animators update late in the update step (executionOrder), so parameters set
// by other behaviours' update take effect in the same frame. Main-thread only.

#include "platform/animation/animator_controller.h"
#include "platform/engine/component.h"

#include <string>
#include <string_view>
#include <vector>

namespace hw::io {
class FieldInfo;
}

namespace hw::animation {

class Animator final : public Behaviour {
public:
    Ref<AnimatorController> controller;

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name);

    // The current state's name ("" without a controller).
    std::string currentState() const;
    bool isInTransition() const { return blendDuration_ > 0 && blendTime_ < blendDuration_; }

    static constexpr int kExecutionOrder = 10000;
    int executionOrder() const override { return kExecutionOrder; }
    void update() override;

private:
    enum class ValueKind { Float, Bool, Vec2, Vec3, Color, Quat };
    enum class TransformField { None, LocalPosition, LocalEulerAngles, LocalScale };
    struct Binding {
        Ref<Component> component;
        const io::FieldInfo* field = nullptr;
        TransformField transformField = TransformField::None;
        ValueKind kind = ValueKind::Float;
        bool valid = false;
        Vec4 from{0};  // the field's value when the state was entered (for blending)
    };

    // The controller's parameters and default state, when the controller changed.
    bool prepare();
    int parameter(std::string_view name, AnimatorController::ParameterType type, const char* what);
    bool conditionHolds(const AnimatorController::Transition& t) const;
    void enter(int state, float duration);
    void bind(const AnimatorController::Track& track, Binding& b);
    Vec4 read(const Binding& b) const;
    void write(Binding& b, const AnimatorController::Track& track, const Vec4& value, float blend);

    const AnimatorController* prepared_ = nullptr;
    std::vector<float> values_;
    int state_ = -1;
    float time_ = 0;
    float blendTime_ = 0;
    float blendDuration_ = 0;
    std::vector<Binding> bindings_;
};

}  // namespace hw::animation
