#pragma once
// Corner: sits on each resize corner button of a window and names the corner button on the
// opposite side, whose position stays fixed while this corner is dragged.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::ui {
class Button;
}

namespace hw::windows {

class Corner : public Component {
public:
    Ref<ui::Button> oppositeCorner;
};

}  // namespace hw::windows
