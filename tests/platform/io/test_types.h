#pragma once
// Component, record, enum and asset types used by the io tests: one field of every kind.

#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/engine/key_code.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/io/type_registry.h"

#include <string>
#include <vector>

namespace hw::io::test {

class Swatch : public Asset {
public:
    Color color;
};

// An asset type without files of its own.
class Sound : public Asset {};

enum class Mode { Off, Slow, Fast };

struct Info {
    Ref<Swatch> swatch;
    Ref<SceneObject> owner;
    std::string name;
    int count = 0;
};

class Probe : public Behaviour {
public:
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "probe";
    Mode mode = Mode::Slow;
    Vec2 size{1, 2};
    Vec3 offset{0, 0, 0};
    Quat turn{1, 0, 0, 0};
    Color tint = Color::white();
    LayerMask mask = kDefaultRaycastLayers;
    KeyCode key = KeyCode::W;
    Ref<SceneObject> target;
    Ref<Transform> anchor;
    Ref<Probe> peer;
    Ref<Swatch> swatch;
    Ref<SceneObject> m_PlacedTemplate;
    std::vector<Ref<Probe>> peers;
    std::vector<float> weights;
    std::vector<Info> infos;
    Info info;

    float level() const { return level_; }
    void setLevel(float v) { level_ = math::clamp(v, 0, 10); }

private:
    float level_ = 5;
};

// Base fields are registered once and inherited.
class Base : public Behaviour {
public:
    float baseValue = 1;
};
class Derived : public Base {
public:
    int extra = 0;
};

// A plain component (no enabled flag).
class Marker : public Component {
public:
    std::string note;
};

// Registered under a name that differs from its C++ name (as `gizmoScript` is).
class LowerNamed : public Component {};

// Records awake and onEnable, with whether its peer was already set and live.
class Recorder : public Behaviour {
public:
    Ref<Recorder> peer;
    static std::vector<std::string>& events();
    void awake() override;
    void onEnable() override;
};

// Registers the types above (bases before derived types).
void registerTestTypes(io::Registry& registry);

}  // namespace hw::io::test
