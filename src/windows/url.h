#pragma once
// Url: a fixed address that a control hands to the operating system's default handler (for
// a web address, the system's browser). The scene binds OpenUrl to a control.

#include "platform/engine/component.h"

#include <string>

namespace hw::windows {

class Url : public Component {
public:
    std::string url;
    // Opens `url` with the operating system; only absolute addresses are handed over.
    void OpenUrl();
};

}  // namespace hw::windows
