#pragma once
// BrowserWindow: what the application manager needs of a browser window. It is declared here,
// below the window module, so that the manager keeps its window registry and hangs its
// keyboard without depending on the module above it; windows::WindowController implements it.
//
// The scene owns the window's object; the manager refers to windows through
// Ref<BrowserWindow>, which reads null once a window is gone. Main thread only.

#include "platform/engine/component.h"

#include <string>

namespace hw::webview {
class WebView;
}  // namespace hw::webview

namespace hw::core {

class BrowserWindow : public Behaviour {
public:
    // The page the on-screen keyboard hangs below and types for; null before start-up.
    virtual webview::WebView* keyboardPage() const = 0;
    // Size factor of the page and of the keyboard under it.
    virtual float keyboardScope() const = 0;
    // A key from the on-screen keyboard while this window is current.
    virtual void typeKey(const std::string& key) = 0;
};

}  // namespace hw::core
