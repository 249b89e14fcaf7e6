#include "platform/animation/animator_controller.h"

#include "platform/animation/register_module.h"
#include "platform/io/reflection.h"

namespace hw::animation {

namespace {

using io::JsonReader;

AnimatorController::Parameter readParameter(const JsonReader& in) {
    in.expectOnly({"name", "type", "default"});
    AnimatorController::Parameter p{in.at("name").asString(), {}, 0};
    const JsonReader type = in.at("type");
    const std::string t = type.asString();
    if (t == "trigger") {
        p.type = AnimatorController::ParameterType::Trigger;
        // A trigger starts at 0, so a default is rejected instead of being ignored.
        if (in.has("default")) in.at("default").fail("triggers have no default");
    } else if (t == "bool") {
        p.type = AnimatorController::ParameterType::Bool;
        p.defaultValue = in.get("default", false) ? 1.0f : 0.0f;
    } else if (t == "float") {
        p.type = AnimatorController::ParameterType::Float;
        p.defaultValue = in.get("default", 0.0f);
    } else {
        type.expected("\"trigger\", \"bool\" or \"float\"");
    }
    return p;
}

// One key value: its kind, its numbers.
std::pair<AnimatorController::KeyKind, int> readValue(const JsonReader& in, Vec4& out) {
    using Kind = AnimatorController::KeyKind;
    // The returned pair is compared between keys and later against the field's type, so it must
    // describe the value as written, not the Vec4 it is stored in.
    if (in.isNumber()) {
        out = Vec4(in.asFloat(), 0, 0, 0);
        return {Kind::Number, 1};
    }
    if (in.json().is_boolean()) {
        out = Vec4(in.asBool() ? 1.0f : 0.0f, 0, 0, 0);
        return {Kind::Bool, 1};
    }
    // A colour string counts as four numbers, so one track may mix "#rrggbb" keys with four-number
    // arrays.
    if (in.isString()) {
        out = in.asColor().toVec4();
        return {Kind::Vector, 4};
    }
    if (in.isArray() && in.size() >= 2 && in.size() <= 4) {
        // Components the array does not give stay 0: [1, 2] becomes (1, 2, 0, 0).
        out = Vec4(0);
        for (std::size_t i = 0; i < in.size(); ++i) out[static_cast<int>(i)] = in.at(i).asFloat();
        return {Kind::Vector, static_cast<int>(in.size())};
    }
    in.expected("a number, true or false, [x, y], [x, y, z], [x, y, z, w] or \"#rrggbb\"");
}

AnimatorController::Track readTrack(const JsonReader& in) {
    in.expectOnly({"target", "component", "field", "keys"});
    AnimatorController::Track t{
        in.get("target", ""), in.at("component").asString(), in.at("field").asString(), {}, 0, {}};
    const auto keys = in.at("keys").items();
    if (keys.empty()) in.at("keys").expected("at least one key");
    for (const JsonReader& k : keys) {
        k.expectOnly({"time", "value"});
        const JsonReader time = k.at("time");
        AnimatorController::Key key{time.asFloat(), {}};
        // Strictly rising times keep the divisor in sample above 0 and make the last key the
        // latest. Times 0, 0.5, 0.5 are refused at the third key.
        if (key.time < 0 || (!t.keys.empty() && key.time <= t.keys.back().time)) {
            time.expected("a time of 0 or more, later than the previous key's");
        }
        const JsonReader value = k.at("value");
        const auto [kind, size] = readValue(value, key.value);
        // The first key fixes the kind and size for the whole track, so sample can mix any two
        // neighbours and bind can check the track once.
        if (t.keys.empty()) {
            t.kind = kind;
            t.size = size;
        } else if (kind != t.kind || size != t.size) {
            value.expected("a value of the same kind as the track's first key");
        }
        t.keys.push_back(key);
    }
    return t;
}

}  // namespace

// Needs at least one key, which readTrack guarantees. With keys 10 at time 1 and 20 at time 3,
// time 1.5 gives a weight of 0.25 and so 12.5; time 0.5 gives 10 and time 5 gives 20.
Vec4 AnimatorController::Track::sample(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            // Bools step: the earlier value holds right up to the next key's time and changes
            // exactly on it.
            if (kind == KeyKind::Bool) return a.value;
            return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
        }
    }
    return keys.back().value;
}

// Names the track in the warnings of Animator::bind. Without a target the slash is left out too.
std::string AnimatorController::Track::describe() const {
    return (target.empty() ? "" : target + "/") + component + "." + field;
}

// The result also indexes Animator's values_. Names are unique after loading, so the first match
// is the only one.
std::optional<int> AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Returns a complete controller that the caller owns; a partly read one is never handed out.
std::unique_ptr<AnimatorController> AnimatorController::load(const JsonReader& file) {
    file.expectOnly({"parameters", "states", "defaultState", "transitions"});
    auto c = std::make_unique<AnimatorController>();
    if (auto params = file.find("parameters")) {
        for (const JsonReader& p : params->items()) {
            Parameter param = readParameter(p);
            // Checked before the push, so the parameter cannot match itself; states are checked in
            // the same way.
            if (c->parameterIndex(param.name))
                p.at("name").fail("parameter \"" + param.name + "\" is declared twice");
            c->parameters_.push_back(std::move(param));
        }
    }
    const JsonReader states = file.at("states");
    for (const JsonReader& s : states.items()) {
        s.expectOnly({"name", "loop", "tracks"});
        State state{s.at("name").asString(), s.get("loop", false), 0, {}};
        if (c->stateIndex(state.name))
            s.at("name").fail("state \"" + state.name + "\" is declared twice");
        if (auto tracks = s.find("tracks")) {
            for (const JsonReader& t : tracks->items()) {
                state.tracks.push_back(readTrack(t));
                // readTrack never returns an empty track, so back() is valid. Tracks ending at 1.5
                // and 2 give a length of 2; a state without tracks keeps 0.
                state.length = std::max(state.length, state.tracks.back().keys.back().time);
            }
        }
        c->states_.push_back(std::move(state));
    }
    // At least one state must exist because defaultState_ is 0 unless the file names another.
    if (c->states_.empty()) states.expected("at least one state");

    // Both lookups need the finished lists, so they must come after the loops above. The indices
    // stay valid since neither list changes again.
    auto stateAt = [&](const JsonReader& in) {
        const std::string name = in.asString();
        const auto index = c->stateIndex(name);
        if (!index) in.fail("no state \"" + name + "\"");
        return *index;
    };
    auto parameterAt = [&](const JsonReader& in, ParameterType type, const char* what) {
        const std::string name = in.asString();
        const auto index = c->parameterIndex(name);
        if (!index) in.fail("no parameter \"" + name + "\"");
        if (c->parameters_[*index].type != type)
            in.fail("parameter \"" + name + "\" is not a " + what);
        return *index;
    };
    if (auto d = file.find("defaultState")) c->defaultState_ = stateAt(*d);
    if (auto transitions = file.find("transitions")) {
        for (const JsonReader& t : transitions->items()) {
            t.expectOnly(
                {"from", "to", "trigger", "bool", "value", "float", "greater", "less", "duration"});
            Transition tr{};
            const JsonReader from = t.at("from");
            tr.from = from.isString() && from.asString() == "*" ? kAnyState : stateAt(from);
            tr.to = stateAt(t.at("to"));
            tr.duration = t.get("duration", 0.0f);
            if (tr.duration < 0) t.at("duration").expected("a duration of 0 or more seconds");
            // Adds up the three bools, so 0 means no condition and 2 or 3 means several; both are
            // refused.
            const int conditions = t.has("trigger") + t.has("bool") + t.has("float");
            if (conditions != 1)
                t.fail("a transition needs exactly one of \"trigger\", \"bool\" or \"float\"");
            if (t.has("value") && !t.has("bool"))
                t.at("value").fail("\"value\" belongs to bool conditions");
            if ((t.has("greater") || t.has("less")) && !t.has("float")) {
                t.fail("\"greater\" and \"less\" belong to float conditions");
            }
            if (auto trig = t.find("trigger")) {
                tr.parameter = parameterAt(*trig, ParameterType::Trigger, "trigger");
                tr.condition = Condition::Trigger;
            } else if (auto b = t.find("bool")) {
                tr.parameter = parameterAt(*b, ParameterType::Bool, "bool");
                // Without "value" the transition waits for the bool to be true.
                tr.condition = t.get("value", true) ? Condition::IsTrue : Condition::IsFalse;
            } else {
                tr.parameter = parameterAt(t.at("float"), ParameterType::Float, "float");
                // Equal answers mean both or neither are present, so one test rejects both cases.
                if (t.has("greater") == t.has("less"))
                    t.fail("a float condition needs one of \"greater\" or \"less\"");
                tr.condition = t.has("greater") ? Condition::Greater : Condition::Less;
                tr.threshold =
                    t.has("greater") ? t.at("greater").asFloat() : t.at("less").asFloat();
            }
            c->transitions_.push_back(tr);
        }
    }
    return c;
}

void registerAnimatorController(io::Registry& registry) {
    io::registerAsset<AnimatorController>(
        registry, "AnimatorController", {".controller.json"},
        [](const io::JsonReader& file, io::AssetStore&) { return AnimatorController::load(file); });
}

}  // namespace hw::animation
