#pragma once
// The windows module's registration entry: registers the modules it builds on, then the browser
// window, its shader, panels and notices. The program, a test or a benchmark calls it before it
// loads a scene that names them; a second call on the same registry does nothing (see
// platform/io/type_registry.h).

namespace hw::io {
class Registry;
}  // namespace hw::io

namespace hw::windows {

void registerModule(io::Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerWindowShader(io::Registry& registry);
void registerUrl(io::Registry& registry);
void registerLoadProgress(io::Registry& registry);
void registerDownloadNotice(io::Registry& registry);
void registerDialogPanel(io::Registry& registry);
void registerPickerPanel(io::Registry& registry);
void registerGazeDwell(io::Registry& registry);
void registerBookmarkStar(io::Registry& registry);
void registerWindowController(io::Registry& registry);
void registerWindowLayoutKeeper(io::Registry& registry);

}  // namespace hw::windows
