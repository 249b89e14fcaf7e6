#pragma once
// MaterialChanger: swaps the material of an object through a hover menu.
//
// When the pointer enters the object's hover area (its first child, with the collider the
// pointer hits), a copy of menuTemplate opens at the object's world pose with one button per
// entry of `materials` (MaterialChangerMenu::SpawnButtons) and the hover area grows to 0.85 so
// it spans the ring. Hovering a button previews its material on objectToChange, pressing it
// applies it (MaterialChangerButton). When the pointer has left both the hover area and every
// button, TryDestroyMenu switches the hover area off at the end of the frame; DestroyMenu then
// removes the menu and gives the hover area back at scale 0.25.
//
// The pointer operations take no arguments; the scene binds them to pointer events of the
// hover area (EventTrigger: PointerEnter -> OnPointerEnter, PointerExit -> OnPointerExit) and
// binds DestroyMenu to the hover area switching off (ActivationTrigger onDeactivated), so a
// menu left by the pointer closes by itself and the object can be entered again.
//
// States: Closed (hover area active, no menu) -> Open (pointer entered; hover area 0.85) ->
// Left (hover area inactive, menu still open) -> DestroyMenu -> Closed.
//
// Ownership: the open menu is a root object of the scene made from menuTemplate; this
// component refers to it (currentMenu) and destroys it in DestroyMenu. Main thread only; the
// pointer operations run in the event system's step (frame step 5), TryDestroyMenu resumes at
// the end of the frame (step 10).

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

#include <string>
#include <vector>

namespace hw {
class Transform;
}
namespace hw::render {
class Material;
class Renderer;
}  // namespace hw::render

namespace hw::materials {

class MaterialChangerMenu;

class MaterialChanger : public Behaviour {
public:
    // One choice of the menu, in button order.
    struct MaterialInfo {
        std::string title;
        Ref<render::Material> material;
    };

    // Local scale of the hover area while a menu is open, and after DestroyMenu.
    static constexpr float kOpenHoverScale = 0.85f;
    static constexpr float kClosedHoverScale = 0.25f;

    Ref<MaterialChangerMenu> menuTemplate;
    Ref<render::Renderer> objectToChange;
    std::vector<MaterialInfo> materials;

    Ref<Transform> childCollider;  // the hover area: child 0, taken at start-up
    Ref<MaterialChangerMenu> currentMenu;
    bool pointerOverMenu = false;    // over the hover area
    bool pointerOverButton = false;  // over one of the menu's buttons

    void OnPointerEnter();
    void OnPointerExit();
    // Destroys the open menu with its buttons and activates the hover area at scale 0.25.
    void DestroyMenu();
    // Waits to the end of the frame, then switches the hover area off unless the pointer is
    // over it or over a button by then. Started by whoever the pointer left (the object or a
    // button), and owned by it.
    Routine TryDestroyMenu();

    void awake() override;
    void start() override;

private:
    void setHoverScale(float scale);
};

}  // namespace hw::materials
