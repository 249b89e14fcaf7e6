#pragma once
// Text: a string drawn inside the rect (UTF-8), in a font size given in canvas units, one
// colour, aligned within the rect. Lines break at "\n" and, with wrap set, at word
// boundaries that would overflow the rect's width.

#include "platform/ui/graphic.h"

#include <string>

namespace hw::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
};

}  // namespace hw::ui
