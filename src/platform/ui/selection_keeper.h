#pragma once
// SelectionKeeper: a press on this object or anything below it leaves the event system's
// selection alone, where a press outside the selected object would otherwise clear it, and
// the controls below it do not select themselves when pressed. For
// on-screen keyboards: tapping their keys must not take the focus from the input field they
// type into.

#include "platform/engine/component.h"

namespace hw::ui {

class SelectionKeeper : public Behaviour {};

// Whether `object` or one of its parents carries an enabled SelectionKeeper.
bool keepsSelection(const SceneObject* object);

}  // namespace hw::ui
