#pragma once
// MaterialChangerMenu: the menu a MaterialChanger opens, made from a template per opening.
//
// Its first child is the button container (a UI rectangle). SpawnButtons places one copy of
// buttonTemplate per material on a circle of radius distanceFromCenter in the container's
// local units: button i at angle a = (2π / N) × i, local position (sin a, cos a, 0) × radius,
// so the first sits straight above the centre and the rest follow clockwise. N is the number
// of materials with autoSpaceButtons, else numberOfButtons (buttons past N wrap round onto
// the slots from the top again). At start-up the container is collapsed to scale 0: the
// menu template's animation grows it to its full size.
//
// A template without a container, a missing buttonTemplate, or buttonSize,
// distanceFromCenter or (without autoSpaceButtons) numberOfButtons not above 0 make no
// buttons and log one line naming the menu and the value. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <string>

namespace hw {
class Transform;
}

namespace hw::materials {

class MaterialChanger;
class MaterialChangerButton;

class MaterialChangerMenu : public Behaviour {
public:
    // 2π as a float: the angle step is computed in single precision.
    static constexpr float kFullTurn = 6.2831855f;

    Ref<MaterialChangerButton> buttonTemplate;
    bool autoSpaceButtons = false;
    int numberOfButtons = 6;
    float buttonSize = 50;
    float distanceFromCenter = 50;

    void SpawnButtons(MaterialChanger& obj);

    void start() override;

    // The button container (child 0), or null.
    Transform* container() const;
    // Local position of button `index` of `slots` on the ring.
    Vec3 slotPosition(int index, int slots) const;

private:
    // The reason no buttons can be made, or "".
    std::string setUpError(const MaterialChanger& obj) const;
};

}  // namespace hw::materials
