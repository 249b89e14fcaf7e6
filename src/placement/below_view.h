#pragma once
// BelowView: keeps a world-space panel where a head-mounted user finds it by looking down:
// `distance` metres ahead along the eye's heading (its forward on the horizontal) and `drop`
// metres below the eye, turned to face the eye. It follows the heading only, so looking down
// at it leaves it in place (the gaze can rest on its buttons) while turning round takes it
// along. With `gazeOnly` its children show only while the active input module points with the
// view (the gaze module): a touch user has the screen's own controls. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw {
class Transform;
}

namespace hw::placement {

class BelowView : public Behaviour {
public:
    Ref<Transform> eye;
    float distance = 0.7f;
    float drop = 0.5f;
    bool gazeOnly = true;

    void lateUpdate() override;
};

}  // namespace hw::placement
