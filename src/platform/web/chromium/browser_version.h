#pragma once
// The version a Chromium executable reports for itself ("Chromium 120.0.6099.224 built on
// Debian 12.4"), read from `EXECUTABLE --version`, started without a shell and with nothing of
// ours but its stdout. Used by `hoverweb --version`. Blocks until the browser exits.

#include <filesystem>
#include <string>

namespace hw::web::chromium {

// Throws BrowserLaunchError (browser_process.h) when the executable cannot be started, exits
// with a failure, or prints nothing.
std::string browserVersion(const std::filesystem::path& executable);

}  // namespace hw::web::chromium
