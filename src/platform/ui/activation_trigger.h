#pragma once
// ActivationTrigger: runs scene calls when a watched object stops or starts being active in
// the hierarchy, so a scene can react to an object switching off (a hover area that closed,
// a panel hidden by code) without the code that switched it knowing about the reaction.
//
//   {"type": "ActivationTrigger", "target": "Sphere/Hover Area",
//    "onDeactivated": [{"target": "Sphere", "component": "MaterialChanger",
//                       "method": "DestroyMenu"}]}
//
// The target is compared once per frame in update(), against its state at the previous
// check (at start-up the first time), so a change made at the end of a frame is answered in
// the next frame's update. The trigger belongs on an object that stays active (not on the
// watched one: an inactive object runs no updates). Scene calls are as for EventTrigger
// (scene_operation.h); a call that names something missing logs one error naming the
// trigger's object, the list and what is missing. Main thread only; runs in update (frame
// step 6).

#include "platform/engine/component.h"
#include "platform/ui/scene_operation.h"

#include <string_view>
#include <vector>

namespace hw::ui {

class ActivationTrigger : public Behaviour {
public:
    Ref<SceneObject> target;
    std::vector<SceneCall> onDeactivated;
    std::vector<SceneCall> onActivated;

    void start() override;
    void update() override;

private:
    bool watchedActive() const;
    void run(std::vector<SceneCall>& calls, std::string_view list);

    bool wasActive_ = false;
};

}  // namespace hw::ui
