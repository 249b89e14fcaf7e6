/*
 * Rescales objects about a pivot and switches buttons on or off, with both button calls sharing
 * one helper so that they set the same three states.
 */
#include "core/extensions.h"

#include "core/register_module.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"

namespace hw::core {

namespace {

void setButton(ui::Button& button, bool on) {
    button.interactable = on;
    if (ui::ButtonClick* click = button.buttonClick.get()) click->setEnabled(on);
    button.setEnabled(on);
}
}  // namespace

void registerExtensions(io::Registry& registry) {
    io::registerComponent<Extensions>(registry, "Extensions");
}

void Extensions::ScaleAround(SceneObject& target, const Vec3& pivot, const Vec3& newScale) {
    Transform& t = target.transform();
    const Vec3 offset = t.localPosition() - pivot;
    // Read before setLocalScale overwrites it, as the ratio below needs the old value.
    const float oldX = t.localScale().x;
    t.setLocalScale(newScale);
    if (oldX == 0) return;
    // With pivot x 1, position x 3 and scale x going from 2 to 4, the offset 2 doubles and the new
    // x is 5.
    t.setLocalPosition(pivot + offset * (newScale.x / oldX));
}

void Extensions::DisableButton(ui::Button& button) {
    setButton(button, false);
}
void Extensions::EnableButton(ui::Button& button) {
    setButton(button, true);
}

}  // namespace hw::core
