/*
 * Pointer and selection events set three flags, and refreshState turns those flags and the
 * interactable test into one tint for the target graphic. Each handler changes its flag first and
 * refreshes second, because the tint is computed from the flags as they stand at that moment.
 * update polls the interactable test, since the public flag can be written without any call that
 * would refresh the tint.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/register_module.h"
#include "platform/ui/selection_keeper.h"

namespace hw::ui {

void registerSelectable(io::Registry& registry) {
    io::registerRecord<ColorBlock>(registry, "ColorBlock")
        .field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("selectedColor", &ColorBlock::selectedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier)
        .field("fadeDuration", &ColorBlock::fadeDuration);
    io::registerComponent<Selectable>(registry, "Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("colors", &Selectable::colors);
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groups_.stateOf(gameObject()).interactable;
}

SelectionState Selectable::currentState() const {
    // The first match wins. A selected control under the pointer shows Pressed while held and
    // Selected after the release; Highlighted appears only once it is deselected.
    if (!isInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::select() {
    EventSystem* system = EventSystem::current();
    if (system && !system->alreadySelecting()) system->setSelected(&gameObject());
}

void Selectable::refreshState(bool instant) {
    // Recorded before the early return: without a target graphic, update would otherwise see a
    // difference on every call.
    lastShownInteractable_ = isInteractable();
    Graphic* graphic = targetGraphic.get();
    if (!graphic) return;
    Color tint;
    switch (currentState()) {
        case SelectionState::Normal:
            tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha too: the default disabled alpha of 0.502 with a multiplier of
    // 1.5 is passed on as 0.753.
    const float m = colors.colorMultiplier;
    graphic->setTransitionTint({tint.r * m, tint.g * m, tint.b * m, tint.a * m},
                               instant ? 0 : colors.fadeDuration);
}

void Selectable::handlePointerEnter(PointerEventData&) {
    pointerInside_ = true;
    refreshState(false);
}

void Selectable::handlePointerExit(PointerEventData&) {
    pointerInside_ = false;
    refreshState(false);
}

void Selectable::handlePointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // Controls of an on-screen keyboard leave the selection with the field they type into.
    if (isInteractable() && !keepsSelection(&gameObject())) select();
    // Set even when the control is not interactable. The Disabled test comes first in currentState
    // and hides the press, which shows if the control becomes interactable while still held.
    pointerDown_ = true;
    refreshState(false);
}

void Selectable::handlePointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    pointerDown_ = false;
    refreshState(false);
}

void Selectable::handleSelect(BaseEventData&) {
    hasSelection_ = true;
    refreshState(false);
}

void Selectable::handleDeselect(BaseEventData&) {
    hasSelection_ = false;
    refreshState(false);
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
}

void Selectable::onEnable() {
    // Instant, so the disabled tint left by onDisable does not fade out on screen.
    refreshState(true);
}

void Selectable::onDisable() {
    // Cleared so that a control enabled again does not start with an old hover or press.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    // A control switched off reacts to nothing, and shows it.
    if (Graphic* graphic = targetGraphic.get()) {
        // Taken directly instead of through refreshState, so the result does not depend on what
        // isActiveAndEnabled reports during the switch-off.
        const Color& tint = colors.disabledColor;
        const float m = colors.colorMultiplier;
        graphic->setTransitionTint({tint.r * m, tint.g * m, tint.b * m, tint.a * m}, 0);
    }
}

void Selectable::update() {
    const bool now = isInteractable();
    if (now == lastShownInteractable_) return;
    refreshState(false);
    EventSystem* system = EventSystem::current();
    // Reached once per change, as refreshState has stored the new answer. The comparison leaves
    // another object's selection alone.
    if (!now && system && system->selected() == &gameObject()) system->setSelected(nullptr);
}

}  // namespace hw::ui
