#pragma once
// MaterialChangerButton: one button of a MaterialChangerMenu, applying `material` to the
// menu's object.
//
// At start-up it puts its material on the swatch (the mesh renderer of its first child), shows
// `title` in the first Text below it, and starts EnableButton: 0.3 s later buttonEnabled is
// set. Entering it previews the material on obj.objectToChange once enabled; pressing it
// applies the material at once, enabled or not; leaving it starts obj's TryDestroyMenu once
// enabled. The preview is not undone on leaving: the last material hovered or pressed stays.
// A button without a material (or without obj) changes nothing.
//
// The pointer operations take no arguments; the button template binds them to its pointer
// events (EventTrigger: PointerEnter, PointerExit, PointerDown). The menu sets title, material
// and obj when it makes the button. Main thread only; EnableButton resumes with the routines
// waiting for seconds (frame step 7).

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

#include <string>

namespace hw::render {
class Material;
class MeshRenderer;
}  // namespace hw::render

namespace hw::materials {

class MaterialChanger;

class MaterialChangerButton : public Behaviour {
public:
    // Seconds from start-up until hovering and leaving the button take effect.
    static constexpr float kEnableDelay = 0.3f;

    std::string title;
    Ref<render::Material> material;
    Ref<MaterialChanger> obj;
    Ref<render::MeshRenderer> childRenderer;  // the swatch, taken at start-up
    bool buttonEnabled = false;

    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerDown();
    Routine EnableButton();

    void start() override;

private:
    void apply();
};

}  // namespace hw::materials
