#include "platform/ui/text.h"

#include "platform/io/reflection.h"

namespace hw::ui {
namespace {
const auto anchors =
    io::registerEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                {"UpperCenter", TextAnchor::UpperCenter},
                                                {"UpperRight", TextAnchor::UpperRight},
                                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                                {"MiddleRight", TextAnchor::MiddleRight},
                                                {"LowerLeft", TextAnchor::LowerLeft},
                                                {"LowerCenter", TextAnchor::LowerCenter},
                                                {"LowerRight", TextAnchor::LowerRight}});
const auto text = io::registerComponent<Text>("Text")
                      .base<Graphic>()
                      .field("text", &Text::text)
                      .field("fontSize", &Text::fontSize)
                      .field("alignment", &Text::alignment)
                      .field("wrap", &Text::wrap);
}  // namespace
}  // namespace hw::ui
