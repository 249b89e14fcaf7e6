/*
 * Mirrors the tracker's planes as scene objects. Enabling subscribes and then replays planes that
 * have no object yet; after that each tracker change goes through apply(). That creates, updates
 * or destroys objects, keeps trackables_ keyed by plane id, and finally passes the change on as
 * planesChanged with ARPlane pointers.
 */
#include "platform/ar/ar_plane_manager.h"

#include "platform/ar/ar_session_origin.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"

namespace hw::ar {

void ARPlaneManager::onEnable() {
    ARTracker& tracker = engine().service<ARTracker>();
    subscription_ = tracker.planesChanged.subscribe([this](const PlaneChanges& c) { apply(c); });
    PlaneChanges existing;
    for (const auto& plane : tracker.planes()) {
        // After a disable and enable, planes that still have their object are skipped, so none
        // gets a second one.
        if (!trackables_.get(plane->id)) existing.added.push_back(plane.get());
    }
    if (!existing.added.empty()) apply(existing);
}

void ARPlaneManager::onDisable() {
    // Only the subscription ends. The objects and trackables_ stay, which the check in onEnable()
    // relies on.
    subscription_.disconnect();
}

ARPlane& ARPlaneManager::makePlaneObject(const TrackedPlane& plane) {
    ARTracker& tracker = engine().service<ARTracker>();
    Transform* parent = tracker.origin() ? &tracker.origin()->trackablesParent() : nullptr;
    SceneObject* object = nullptr;
    if (planePrefab) {
        object = &io::instantiate(*planePrefab, parent);
    } else {
        object = &engine().createObject("ARPlane", parent);
        object->setTag("Plane");
    }
    object->setName("ARPlane " + plane.name + " " + plane.id.toString());
    // A collider of another kind on the template also counts and is kept, but ARPlane::apply()
    // fits only a box.
    if (!object->getComponent<physics::Collider>()) object->addComponent<physics::BoxCollider>();
    ARPlane* arPlane = object->getComponent<ARPlane>();
    return arPlane ? *arPlane : object->addComponent<ARPlane>();
}

void ARPlaneManager::apply(const PlaneChanges& changes) {
    ARPlanesChangedEventArgs args;
    for (const TrackedPlane* plane : changes.added) {
        ARPlane& arPlane = makePlaneObject(*plane);
        // Fitted before planesChanged is raised, so listeners find the object already in place.
        arPlane.apply(*plane);
        trackables_.add(plane->id, arPlane);
        args.added.push_back(&arPlane);
    }
    for (const TrackedPlane* plane : changes.updated) {
        if (ARPlane* arPlane = trackables_.get(plane->id)) {
            arPlane->apply(*plane);
            args.updated.push_back(arPlane);
        }
    }
    for (const TrackableId& id : changes.removed) {
        if (ARPlane* arPlane = trackables_.get(id)) {
            args.removed.push_back(arPlane);
            // Destruction waits for the end of the frame, so listeners called below can still use
            // the pointers in args.removed.
            engine().destroy(arPlane->gameObject());
        }
        trackables_.remove(id);
    }
    planesChanged.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "planesChanged", e); },
        args);
}

void registerArPlaneManager(io::Registry& registry) {
    io::registerComponent<ARPlaneManager>(registry, "ARPlaneManager")
        .field("planePrefab", &ARPlaneManager::planePrefab);
}

}  // namespace hw::ar
