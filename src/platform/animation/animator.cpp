#include "platform/animation/animator.h"

#include "platform/animation/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

#include <cmath>

namespace hw::animation {

using Type = AnimatorController::ParameterType;

namespace {
// Words for the type mismatch warning in parameter. Float takes the default branch, so a newly
// added type would be reported as a float until it gets its own case.
const char* kindName(Type t) {
    switch (t) {
        case Type::Trigger:
            return "trigger";
        case Type::Bool:
            return "bool";
        default:
            return "float";
    }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Parameters

bool Animator::prepare() {
    const AnimatorController* c = controller.get();
    if (c == prepared_) return c != nullptr;
    // Must be set before enter runs, since enter reaches the states through prepared_.
    prepared_ = c;
    values_.clear();
    bindings_.clear();
    state_ = -1;
    if (!c) return false;
    for (const auto& p : c->parameters()) values_.push_back(p.defaultValue);
    // A duration of 0 makes update use a blend of 1, so the default state's tracks apply at full
    // weight from the first frame.
    enter(c->defaultState(), 0);
    return true;
}

// Returns an index into values_, or -1 once a warning is logged, and callers must test for it.
// Because prepare runs here too, a parameter set before the first update lands on top of the
// defaults and is not wiped by that update.
int Animator::parameter(std::string_view name, Type type, const char* what) {
    if (!prepare()) {
        engine().log().warning("Animator on '" + gameObject().name() +
                               "' has no controller; parameter '" + std::string(name) +
                               "' ignored");
        return -1;
    }
    const auto index = prepared_->parameterIndex(name);
    if (!index) {
        engine().log().warning("Parameter '" + std::string(name) + "' does not exist.");
        return -1;
    }
    // Parameters of every type are stored as floats, so this check is what keeps setFloat from
    // putting 0.5 into a bool.
    if (prepared_->parameters()[*index].type != type) {
        engine().log().warning("Parameter '" + std::string(name) + "' is a " +
                               kindName(prepared_->parameters()[*index].type) + ", not a " + what +
                               ".");
        return -1;
    }
    return *index;
}

// The value stays 1 until a transition uses it or resetTrigger clears it. Setting it twice before
// then counts once.
void Animator::setTrigger(std::string_view name) {
    if (int i = parameter(name, Type::Trigger, "trigger"); i >= 0) values_[i] = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameter(name, Type::Trigger, "trigger"); i >= 0) values_[i] = 0;
}
void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameter(name, Type::Bool, "bool"); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) {
    const int i = parameter(name, Type::Bool, "bool");
    return i >= 0 && values_[i] != 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameter(name, Type::Float, "float"); i >= 0) values_[i] = value;
}
// An unusable name reads as 0, just like a parameter whose value is 0; only the log tells them
// apart.
float Animator::getFloat(std::string_view name) {
    const int i = parameter(name, Type::Float, "float");
    return i >= 0 ? values_[i] : 0.0f;
}

// Does not call prepare, so the name is empty until the first update or parameter call, even with
// a controller assigned.
std::string Animator::currentState() const {
    return prepared_ && state_ >= 0 ? prepared_->states()[state_].name : std::string();
}

// ---------------------------------------------------------------------------------------------
// States

bool Animator::conditionHolds(const AnimatorController::Transition& t) const {
    // Greater and Less are strict: with a threshold of 0.5, a value of exactly 0.5 satisfies
    // neither.
    const float v = values_[t.parameter];
    switch (t.condition) {
        case AnimatorController::Condition::Trigger:
        case AnimatorController::Condition::IsTrue:
            return v != 0;
        case AnimatorController::Condition::IsFalse:
            return v == 0;
        case AnimatorController::Condition::Greater:
            return v > t.threshold;
        case AnimatorController::Condition::Less:
            return v < t.threshold;
    }
    return false;
}

// Needs prepared_ to be set and state to be a valid index into its states.
void Animator::enter(int state, float duration) {
    state_ = state;
    time_ = 0;
    blendTime_ = 0;
    blendDuration_ = duration;
    const auto& tracks = prepared_->states()[state].tracks;
    // Fresh bindings drop those of the state being left. Each start value is captured before the
    // new state writes anything, so a state entered halfway through a blend continues from the
    // half-blended values.
    bindings_.assign(tracks.size(), Binding{});
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        bind(tracks[i], bindings_[i]);
        if (bindings_[i].valid) bindings_[i].from = read(bindings_[i]);
    }
}

void Animator::update() {
    if (!prepare()) return;
    const float dt = engine().time().deltaTime;
    time_ += dt;
    blendTime_ += dt;

    // The second pass runs only if the first fired nothing. Skipping any-state transitions into
    // the current state matters for bools and floats: a condition that stays true would otherwise
    // re-enter the state every frame and hold time_ at 0. A transition that names the current
    // state as its source may still lead back to it.
    for (const bool anyState : {true, false}) {
        const AnimatorController::Transition* fired = nullptr;
        for (const auto& t : prepared_->transitions()) {
            const bool applies = anyState
                                     ? t.from == AnimatorController::kAnyState && t.to != state_
                                     : t.from == state_;
            if (applies && conditionHolds(t)) {
                fired = &t;
                break;
            }
        }
        if (fired) {
            if (fired->condition == AnimatorController::Condition::Trigger)
                values_[fired->parameter] = 0;
            // enter zeroes both clocks, so this frame samples the new state at time 0 and, if the
            // duration is above 0, with a blend of 0.
            enter(fired->to, fired->duration);
            break;
        }
    }

    const auto& state = prepared_->states()[state_];
    float t = time_;
    // With a length of 2, a time_ of 5 samples at 1. The length test avoids fmod by zero; a state
    // that does not loop runs past its end and sample holds the last keys.
    if (state.loop && state.length > 0) t = std::fmod(time_, state.length);
    // With a duration of 0.5, a blendTime_ of 0.1 gives 0.2, and from 0.5 on it stays at 1. A
    // duration of 0 skips the division.
    const float blend = blendDuration_ > 0 ? std::min(1.0f, blendTime_ / blendDuration_) : 1.0f;
    for (std::size_t i = 0; i < state.tracks.size(); ++i) {
        Binding& b = bindings_[i];
        if (!b.valid) continue;
        if (!b.component) {
            b.valid = false;  // its target was destroyed
            continue;
        }
        write(b, state.tracks[i], state.tracks[i].sample(t), blend);
    }
}

// ---------------------------------------------------------------------------------------------
// Tracks and fields

void Animator::bind(const AnimatorController::Track& track, Binding& b) {
    auto fail = [&](const std::string& why) {
        engine().log().warning("Animator on '" + gameObject().name() + "': track " +
                               track.describe() + " skipped: " + why);
    };
    Transform* target = track.target.empty() ? &transform() : transform().find(track.target);
    if (!target) return fail("no object \"" + track.target + "\"");
    using Kind = AnimatorController::KeyKind;
    const bool number = track.kind == Kind::Number;
    const bool vector = track.kind == Kind::Vector;
    if (track.component == "Transform") {
        b.component = target;
        if (track.field == "localPosition") {
            b.transformField = TransformField::LocalPosition;
        } else if (track.field == "localEulerAngles") {
            b.transformField = TransformField::LocalEulerAngles;
        } else if (track.field == "localScale") {
            b.transformField = TransformField::LocalScale;
        } else {
            return fail("Transform tracks animate localPosition, localEulerAngles or localScale");
        }
        if (!vector || track.size != 3) return fail("the keys must be [x, y, z]");
        b.kind = ValueKind::Vec3;
        b.valid = true;
        return;
    }
    const io::Registry& registry = io::Registry::of(engine());
    const io::TypeInfo* type = registry.findType(track.component);
    if (!type || !type->isComponent()) return fail("no component type " + track.component);
    for (const auto& c : target->gameObject().components()) {
        if (!c->isDestroyed() && type->isInstance(*c)) {
            b.component = c.get();
            break;
        }
    }
    if (!b.component) return fail("the object has no " + track.component);
    b.field = type->field(track.field);
    if (!b.field) return fail(track.component + " has no field " + track.field);
    const std::type_index t = b.field->valueType();
    bool fits = false;
    if (t == typeid(float)) {
        b.kind = ValueKind::Float, fits = number;
    } else if (t == typeid(bool)) {
        b.kind = ValueKind::Bool, fits = track.kind == Kind::Bool;
    } else if (t == typeid(Vec2)) {
        b.kind = ValueKind::Vec2, fits = vector && track.size == 2;
    } else if (t == typeid(Vec3)) {
        b.kind = ValueKind::Vec3, fits = vector && track.size == 3;
    } else if (t == typeid(Color)) {
        b.kind = ValueKind::Color, fits = vector && track.size >= 3;
    } else if (t == typeid(Quat)) {
        b.kind = ValueKind::Quat, fits = vector && track.size >= 3;
    } else {
        return fail("fields of type " + registry.displayName(t) + " cannot be animated");
    }
    if (!fits) return fail("the keys do not fit the field's type " + registry.displayName(t));
    b.valid = true;
}

// GCC 12 devirtualizes `fetch` and `assign` speculatively to the Animator's own fields and
// then warns that copying a Ref through a Vec3 or Quat overruns it, on a branch the runtime
// type check never takes (a -Warray-bounds false positive).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
Vec4 Animator::read(const Binding& b) const {
    if (b.transformField != TransformField::None) {
        auto* t = static_cast<Transform*>(b.component.get());
        switch (b.transformField) {
            case TransformField::LocalPosition:
                return Vec4(t->localPosition(), 0);
            case TransformField::LocalEulerAngles:
                return Vec4(t->localEulerAngles(), 0);
            default:
                return Vec4(t->localScale(), 0);
        }
    }
    void* owner = static_cast<Component*>(b.component.get());
    switch (b.kind) {
        case ValueKind::Float: {
            float v = 0;
            b.field->fetch(owner, typeid(float), &v);
            return Vec4(v, 0, 0, 0);
        }
        case ValueKind::Bool: {
            bool v = false;
            b.field->fetch(owner, typeid(bool), &v);
            return Vec4(v ? 1.0f : 0.0f, 0, 0, 0);
        }
        case ValueKind::Vec2: {
            Vec2 v{0};
            b.field->fetch(owner, typeid(Vec2), &v);
            return Vec4(v, 0, 0);
        }
        case ValueKind::Vec3: {
            Vec3 v{0};
            b.field->fetch(owner, typeid(Vec3), &v);
            return Vec4(v, 0);
        }
        case ValueKind::Color: {
            Color v;
            b.field->fetch(owner, typeid(Color), &v);
            return v.toVec4();
        }
        case ValueKind::Quat: {
            Quat q = math::identity();
            b.field->fetch(owner, typeid(Quat), &q);
            return Vec4(q.x, q.y, q.z, q.w);
        }
    }
    return Vec4(0);
}

void Animator::write(Binding& b, const AnimatorController::Track& track, const Vec4& value,
                     float blend) {
    if (b.transformField != TransformField::None) {
        auto* t = static_cast<Transform*>(b.component.get());
        if (b.transformField == TransformField::LocalEulerAngles) {
            // Blend rotations, not angles: the captured angles may be another wrap of the same
            // rotation.
            const Quat from = math::euler(Vec3(b.from));
            // sample has already mixed the angles between two keys, so keys can describe more than
            // half a turn. Only the blend from the captured rotation uses slerp, and at a blend of
            // 1 the sampled rotation is what remains.
            t->setLocalRotation(glm::slerp(from, math::euler(Vec3(value)), blend));
            return;
        }
        const Vec3 v = glm::mix(Vec3(b.from), Vec3(value), blend);
        if (b.transformField == TransformField::LocalPosition) {
            t->setLocalPosition(v);
        } else {
            t->setLocalScale(v);
        }
        return;
    }
    void* owner = static_cast<Component*>(b.component.get());
    const Vec4 mixed = glm::mix(b.from, value, blend);
    switch (b.kind) {
        case ValueKind::Float: {
            const float v = mixed.x;
            b.field->assign(owner, typeid(float), &v);
            break;
        }
        case ValueKind::Bool: {
            // Uses the sampled value, not the mix, so a bool switches in the first frame of a
            // transition. Going from 1 to 0, the mix would stay above 0 until the blend ended.
            const bool v = value.x != 0;
            b.field->assign(owner, typeid(bool), &v);
            break;
        }
        case ValueKind::Vec2: {
            const Vec2 v(mixed);
            b.field->assign(owner, typeid(Vec2), &v);
            break;
        }
        case ValueKind::Vec3: {
            const Vec3 v(mixed);
            b.field->assign(owner, typeid(Vec3), &v);
            break;
        }
        case ValueKind::Color: {
            // Three-number keys leave w at 0, so alpha is set to 1 here; otherwise the colour
            // would fade to transparent. The mix is redone because mixed was built from the
            // unpatched value.
            const Vec4 target = track.size == 3 ? Vec4(Vec3(value), 1) : value;
            const Vec4 c = glm::mix(b.from, target, blend);
            const Color v(c.x, c.y, c.z, c.w);
            b.field->assign(owner, typeid(Color), &v);
            break;
        }
        case ValueKind::Quat: {
            // Three numbers are Euler angles, four are x, y, z, w. The latter are normalised
            // because mixing two keys number by number does not keep unit length.
            const Quat target = track.size == 3
                                    ? math::euler(Vec3(value))
                                    : glm::normalize(Quat(value.w, value.x, value.y, value.z));
            // The constructor takes w first, while read stores it last.
            const Quat from(b.from.w, b.from.x, b.from.y, b.from.z);
            const Quat v = glm::slerp(from, target, blend);
            b.field->assign(owner, typeid(Quat), &v);
            break;
        }
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void registerAnimator(io::Registry& registry) {
    io::registerComponent<Animator>(registry, "Animator")
        .field("controller", &Animator::controller);
}

}  // namespace hw::animation
