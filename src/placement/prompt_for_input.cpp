/*
 * Picks one of two texts in each update, by whether the current event system points with the view,
 * and writes it to the label on the same object.
 */
#include "placement/prompt_for_input.h"

#include "placement/register_module.h"
#include "platform/io/reflection.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace hw::placement {

void registerPromptForInput(io::Registry& registry) {
    io::registerComponent<PromptForInput>(registry, "PromptForInput")
        .field("touchText", &PromptForInput::touchText)
        .field("gazeText", &PromptForInput::gazeText);
}

void PromptForInput::update() {
    const ui::EventSystem* events = ui::EventSystem::current();
    // Without an event system the touch text is chosen.
    const std::string& wanted = events && events->viewPointer() ? gazeText : touchText;
    auto* label = getComponent<ui::Text>();
    // The comparison spares the label an assignment in frames where nothing changed.
    if (label && !wanted.empty() && label->text != wanted) label->text = wanted;
}

}  // namespace hw::placement
