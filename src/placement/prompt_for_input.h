#pragma once
// PromptForInput: a prompt's text that says what to do with the input in use. The onboarding
// prompts tell a phone user to tap the screen; a head-mounted viewer has no screen to tap, only
// a button pressed on what the view is centred on. While the active input module points with
// the view (ui::BaseInputModule::viewPointer: the gaze module) the Text on this object shows
// `gazeText`, otherwise `touchText`; an empty text leaves the Text as it is. Main thread only.

#include "platform/engine/component.h"

#include <string>

namespace hw::placement {

class PromptForInput : public Behaviour {
public:
    std::string touchText;
    std::string gazeText;

    void update() override;
};

}  // namespace hw::placement
