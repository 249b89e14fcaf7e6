// Window manipulation: move with the camera, pin to a surface, attach to the camera, rotate
// with the gizmo and resize by a corner. The modes land next; until then their buttons are
// wired and these operations do nothing.

#include "windows/window_controller.h"

#include "windows/corner.h"

namespace hw::windows {

void WindowController::MoveWindow() {}
Routine WindowController::Move() { co_return; }
void WindowController::PinWindow() {}
Routine WindowController::Pin() { co_return; }
void WindowController::PinToRealWindow() {}
Routine WindowController::PinToReal() { co_return; }
void WindowController::RotateWindow() {}
Routine WindowController::Rotate() { co_return; }
void WindowController::EnableResize() {}
void WindowController::ResizeWindow(Ref<ui::Button> corner) {}
Routine WindowController::Resize(Corner& corner) { co_return; }

}  // namespace hw::windows
