#pragma once
// Application-level services: the before-render hook and opening a URL with the operating
// system's handler.

#include "platform/engine/event.h"

#include <string>
#include <string_view>
#include <vector>

namespace hw {

class Engine;

class Application {
public:
    // Raised every frame in step 9, after lateUpdate and before rendering.
    Event<Engine> onBeforeRender;

    // Hands `url` to the operating system's opener (xdg-open by default) as one argument,
    // never through a shell; the opener runs detached. Returns false (and logs why) when it
    // cannot be started. Only absolute addresses (starting with a scheme) are handed over.
    bool openURL(std::string_view url);
    // The opener program and arguments placed before the URL; tests point it at a recorder.
    std::vector<std::string> opener{"xdg-open"};

    bool isQuitting() const { return quitting_; }

private:
    friend class Engine;
    bool quitting_ = false;
};

}  // namespace hw
