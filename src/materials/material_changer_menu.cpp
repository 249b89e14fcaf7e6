/*
 * Lays out a ring of material buttons for a MaterialChanger. SpawnButtons first asks setUpError
 * whether the menu can be built, then copies the button template once per material, hands each
 * copy its material and the changer, and places it with slotPosition. The container found by
 * container() is the parent of all the copies.
 */
#include "materials/material_changer_menu.h"

#include "materials/first_child.h"
#include "materials/material_changer.h"
#include "materials/material_changer_button.h"
#include "materials/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <string>

namespace hw::materials {
namespace {
using Menu = MaterialChangerMenu;

// std::to_string writes six decimals, so trailing zeros are cut and then a bare point: 50 goes
// from "50.000000" through "50." to "50", and 0.5 ends as "0.5".
std::string number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void registerMaterialChangerMenu(io::Registry& registry) {
    io::registerComponent<Menu>(registry, "MaterialChangerMenu")
        .field("buttonTemplate", &Menu::buttonTemplate)
        .field("autoSpaceButtons", &Menu::autoSpaceButtons)
        .field("numberOfButtons", &Menu::numberOfButtons)
        .field("buttonSize", &Menu::buttonSize)
        .field("distanceFromCenter", &Menu::distanceFromCenter);
}

Transform* MaterialChangerMenu::container() const {
    return firstChild(transform());
}

void MaterialChangerMenu::start() {
    if (Transform* buttons = container()) buttons->setLocalScale(Vec3(0));
}

Vec3 MaterialChangerMenu::slotPosition(int index, int slots) const {
    // slots must not be 0. With 4 slots and a radius of 50, index 1 gives a quarter turn and the
    // position (50, 0, 0), right of the centre.
    const float a = (kFullTurn / static_cast<float>(slots)) * static_cast<float>(index);
    return Vec3(std::sin(a), std::cos(a), 0) * distanceFromCenter;
}

std::string MaterialChangerMenu::setUpError(const MaterialChanger& obj) const {
    if (!container()) return "no button container (child 0)";
    if (!buttonTemplate) return "no buttonTemplate";
    // Written as a negated comparison so that NaN is refused as well.
    if (!(buttonSize > 0)) return "buttonSize must be above 0, not " + number(buttonSize);
    if (!(distanceFromCenter > 0)) {
        return "distanceFromCenter must be above 0, not " + number(distanceFromCenter);
    }
    // An empty material list passes with any numberOfButtons, because no slot is then computed.
    if (!autoSpaceButtons && numberOfButtons <= 0 && !obj.materials.empty()) {
        return "numberOfButtons must be above 0, not " + std::to_string(numberOfButtons);
    }
    return {};
}

void MaterialChangerMenu::SpawnButtons(MaterialChanger& obj) {
    if (const std::string error = setUpError(obj); !error.empty()) {
        engine().log().error("MaterialChangerMenu on '" + gameObject().path() + "': " + error +
                             "; no buttons made");
        return;
    }
    Transform& buttons = *container();
    const int count = static_cast<int>(obj.materials.size());
    // When slots is 0 under autoSpaceButtons, count is 0 too and the loop does not run, so
    // slotPosition never divides by zero.
    const int slots = autoSpaceButtons ? count : numberOfButtons;
    for (int i = 0; i < count; ++i) {
        const MaterialChanger::MaterialInfo& choice = obj.materials[static_cast<std::size_t>(i)];
        SceneObject& copy = io::instantiate(buttonTemplate->gameObject());
        // Keeping the world pose here alters the copy's local values to make up for the
        // container's, so scale, rotation and position are all set afresh afterwards.
        copy.transform().setParent(&buttons, true);
        copy.transform().setLocalScale(Vec3(1));
        copy.transform().setRotation(transform().rotation());
        if (auto* rect = copy.getComponent<ui::RectTransform>()) {
            rect->sizeDelta = Vec2(buttonSize, buttonSize);
        }
        // The button's start reads title and material once, so they have to be in place before it
        // runs.
        if (auto* button = copy.getComponent<MaterialChangerButton>()) {
            button->title = choice.title;
            button->material = choice.material;
            button->obj = Ref<MaterialChanger>(&obj);
        }
        if (!choice.material) {
            engine().log().warning("MaterialChanger on '" + obj.gameObject().path() +
                                   "': materials[" + std::to_string(i) + "] (\"" + choice.title +
                                   "\") has no material; its button changes nothing");
        }
        copy.transform().setLocalPosition(slotPosition(i, slots));
    }
}

}  // namespace hw::materials
