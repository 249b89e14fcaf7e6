/*
 * Opens and closes a menu of materials as the pointer comes and goes. OnPointerEnter makes the
 * menu and has it spawn its buttons; OnPointerExit starts TryDestroyMenu, which switches the hover
 * area off once neither pointer flag is set. The buttons write pointerOverButton and start the
 * same routine, so the two flags are the state both sides share. DestroyMenu resets everything for
 * the next opening.
 */
#include "materials/material_changer.h"

#include "materials/first_child.h"
#include "materials/material_changer_menu.h"
#include "materials/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/scene_operation.h"

namespace hw::materials {
namespace {
using Info = MaterialChanger::MaterialInfo;
}  // namespace

void registerMaterialChanger(io::Registry& registry) {
    io::registerRecord<Info>(registry, "MaterialInfo")
        .field("title", &Info::title)
        .field("material", &Info::material);
    io::registerComponent<MaterialChanger>(registry, "MaterialChanger")
        .field("menuTemplate", &MaterialChanger::menuTemplate)
        .field("objectToChange", &MaterialChanger::objectToChange)
        .field("materials", &MaterialChanger::materials)
        .field("childCollider", &MaterialChanger::childCollider)
        .field("currentMenu", &MaterialChanger::currentMenu)
        .field("pointerOverMenu", &MaterialChanger::pointerOverMenu)
        .field("pointerOverButton", &MaterialChanger::pointerOverButton);
    ui::registerOperation<MaterialChanger>(registry, "MaterialChanger", "OnPointerEnter",
                                           &MaterialChanger::OnPointerEnter);
    ui::registerOperation<MaterialChanger>(registry, "MaterialChanger", "OnPointerExit",
                                           &MaterialChanger::OnPointerExit);
    ui::registerOperation<MaterialChanger>(registry, "MaterialChanger", "DestroyMenu",
                                           &MaterialChanger::DestroyMenu);
}

void MaterialChanger::awake() {
    if (!objectToChange) {
        engine().log().warning("MaterialChanger on '" + gameObject().path() +
                               "': no objectToChange; its buttons change nothing");
    }
}

void MaterialChanger::start() {
    // setHoverScale, TryDestroyMenu and DestroyMenu all go through this reference and skip their
    // work on the hover area while it is null.
    childCollider = Ref<Transform>(firstChild(transform()));
    if (!childCollider) {
        engine().log().warning("MaterialChanger on '" + gameObject().path() +
                               "': no hover area (child 0); the menu cannot be pointed at");
    }
}

void MaterialChanger::setHoverScale(float scale) {
    if (Transform* area = childCollider.get()) area->setLocalScale(Vec3(scale));
}

void MaterialChanger::OnPointerEnter() {
    pointerOverMenu = true;
    // The flag above is set even when a menu is already open, so a TryDestroyMenu still waiting
    // for the end of the frame sees that the pointer came back.
    if (currentMenu) return;
    if (!menuTemplate) {
        engine().log().warning("MaterialChanger on '" + gameObject().path() +
                               "': no menuTemplate; no menu opens");
        return;
    }
    SceneObject& menu =
        io::instantiate(menuTemplate->gameObject(), transform().position(), transform().rotation());
    currentMenu = Ref<MaterialChangerMenu>(menu.getComponent<MaterialChangerMenu>());
    setHoverScale(kOpenHoverScale);
    if (currentMenu) currentMenu->SpawnButtons(*this);
}

void MaterialChanger::OnPointerExit() {
    pointerOverMenu = false;
    startRoutine(TryDestroyMenu());
}

Routine MaterialChanger::TryDestroyMenu() {
    // The routine may belong to a button, which can outlive this component.
    const Ref<MaterialChanger> self(this);
    // Moving from the hover area to a button, or between buttons, clears one flag and sets
    // another. Waiting lets both events of the frame arrive before the flags are read, whichever
    // comes first.
    co_await EndOfFrame{};
    // self is tested first, since both flags are members of the component it refers to.
    if (!self || pointerOverButton || pointerOverMenu) co_return;
    if (Transform* area = childCollider.get()) area->gameObject().setActive(false);
}

void MaterialChanger::DestroyMenu() {
    // With no open menu, or one already destroyed, only the resets below take place.
    if (MaterialChangerMenu* menu = currentMenu.get()) engine().destroy(menu->gameObject());
    currentMenu = nullptr;
    // Its buttons go with it, so the pointer is over none of them.
    pointerOverButton = false;
    // The scale goes back before the area is switched on, so it does not return at the size that
    // spans the ring.
    setHoverScale(kClosedHoverScale);
    if (Transform* area = childCollider.get()) area->gameObject().setActive(true);
}

}  // namespace hw::materials
