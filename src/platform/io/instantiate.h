#pragma once
// Copying objects: templates (Engine::templates()) or live objects, with their subtree.
//
//   SceneObject& w = hw::io::instantiate(windowTemplate, pos, rot);
//
// The copy is a deep copy through the reflection: every component is made again by its
// registered type and every registered field is copied; references that point inside the
// copied hierarchy are remapped to the copy, references outside it (assets, templates,
// other objects) are kept. The copy is built in Engine::staging() and then moved live in
// one step, so awake and onEnable run after the whole copy exists. Its name is the
// source's with " (Clone)", unless a name is given. Copying an object that carries an
// unregistered component type throws std::logic_error (and leaves nothing behind).
// Main-thread only.

#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

#include <string>

namespace hw::io {

// Keeps the source root's local pose, under `parent` (in the parent's scene) or at the root
// of the active scene.
SceneObject& instantiate(const SceneObject& source, Transform* parent = nullptr);
// Places the copy at a world position and rotation.
SceneObject& instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);
// Keeps the local pose and gives the copy an explicit name.
SceneObject& instantiate(const SceneObject& source, std::string name, Transform* parent = nullptr);

// The copy, named as the source, left inert at the root of Engine::staging() (for loaders
// that build more around it before it goes live).
SceneObject& copyToStaging(const SceneObject& source);

}  // namespace hw::io
