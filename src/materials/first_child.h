#pragma once
// The first child of a transform, or null: the material changer's parts find their hover
// area, button container and swatch as child 0, and a template may lack it.

#include "platform/engine/transform.h"

namespace hw::materials {

inline Transform* firstChild(const Transform& parent) {
    return parent.childCount() > 0 ? parent.child(0) : nullptr;
}

}  // namespace hw::materials
