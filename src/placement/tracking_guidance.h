#pragma once
// TrackingGuidance: while the AR session's tracking is limited, a prompt says what to do about
// it, as phone AR guidance does: "Move your phone more slowly" when the device moves too fast,
// "Point at a surface with more detail" when the camera sees too little, "Turn on more light"
// when the image is too dark. `prompt` (an object with a Text below it, `message`) shows only
// then; the relocalising reason is left to whoever asked the session to look for a room
// (the windows' keeper shows its own prompt). Main thread only.

#include "platform/ar/ar_types.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

#include <string_view>

namespace hw {
class SceneObject;
}
namespace hw::ui {
class Text;
}

namespace hw::placement {

class TrackingGuidance : public Behaviour {
public:
    Ref<SceneObject> prompt;
    Ref<ui::Text> message;

    // What the prompt says for `reason`; empty when nothing is to be said.
    static std::string_view advice(ar::TrackingStateReason reason);

    void start() override;
    void update() override;
};

}  // namespace hw::placement
