#pragma once
// SceneObject: a node of a scene with a name, tag, layer, active flag, components and a
// Transform (always its first component).
//
// Ownership: the Engine owns every scene object; a Scene lists its root objects in order and
// each Transform lists its children in order ("scene order" is that depth-first order).
// A scene object owns its components. Create objects with Engine::createObject (or by copying
// a template); destroy them with Engine::destroy.

#include "platform/engine/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hw {

class Behaviour;
class Component;
class Engine;
namespace detail {
template <class T>
void noteFrameHooks(T& behaviour);  // component.h
}  // namespace detail
class Scene;
class Transform;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Own flag and every parent's.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }
    // Destruction has been requested or has happened.
    bool isDestroying() const { return destroyPending_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<Behaviour, T>) detail::noteFrameHooks(*c);
        T& ref = *c;
        addComponent(std::move(c));
        return ref;
    }
    // Takes ownership; runs awake and onEnable at once when the object is active in a live
    // scene.
    Component& addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its descendants in scene order; inactive ones only on request.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const SceneObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Depth-first over this object and its descendants; fn returns false to stop. Inactive
    // objects (and their subtrees) are skipped unless includeInactive.
    template <class Fn>
    bool visit(bool includeInactive, Fn&& fn) const;

    // "Parent/Child" path from the root of its scene.
    std::string path() const;

    // Hierarchy in object terms (the Transform holds it).
    std::size_t childCount() const;
    SceneObject& childObject(std::size_t index) const;
    SceneObject* parentObject() const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    SceneObject(Engine& engine, Scene& scene, std::string name);

    Engine* engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool liveActive_ = false;  // active in hierarchy and in a live scene: hooks run
    bool destroyPending_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hw

#include "platform/engine/component.h"

namespace hw {

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    }
    return out;
}

template <class Fn>
bool SceneObject::visit(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(*this)) return false;
    for (std::size_t i = 0, n = childCount(); i < n; ++i) {
        if (!childObject(i).visit(includeInactive, fn)) return false;
    }
    return true;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parentObject()) {
        if (T* c = o->template getComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace hw
