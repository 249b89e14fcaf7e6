/*
 * Implements the parts of a scene object that need the engine or the Transform. Activation changes
 * and new components are recorded here and then passed to the engine, while child, parent and path
 * queries read the Transform.
 */
#include "platform/engine/scene_object.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

#include <stdexcept>

namespace hw {

// Leaves transform_ null, so the hierarchy queries and path() can't be used until it is set.
SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::invalid_argument("layer " + std::to_string(layer) + " of '" + name_ +
                                    "' is out of range (0 to 31)");
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    // With no change, or once destruction is pending, only the flag is stored and the engine isn't
    // told.
    if (activeSelf_ == active || destroyPending_) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    engine_->updateActivation(*this, {});
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("addComponent: null component");
    if (destroyPending_) {
        throw std::logic_error("cannot add " + component->typeName() + " to '" + name_ +
                               "': the object is being destroyed");
    }
    Component& c = *component;
    // Owner and engine are set before componentAdded(), because awake and onEnable may run inside
    // that call.
    c.owner_ = this;
    c.engine_ = engine_;
    components_.push_back(std::move(component));
    engine_->structureChanged({});
    engine_->componentAdded(c, {});
    return c;
}

std::size_t SceneObject::childCount() const {
    return transform_->children().size();
}

SceneObject& SceneObject::childObject(std::size_t index) const {
    return transform_->children().at(index)->gameObject();
}

SceneObject* SceneObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_->parent(); t; t = t->parent()) {
        // Built from the leaf upwards: "Hand", then "Arm/Hand", then "Body/Arm/Hand".
        p = t->gameObject().name() + "/" + p;
    }
    return p;
}

}  // namespace hw
