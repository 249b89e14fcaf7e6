// Window appearance and handle highlight: the five settings sliders write material
// parameters, opacity also fades the UI. The appearance operations land next; until then the
// sliders are wired and these operations do nothing.

#include "windows/window_controller.h"

namespace hw::windows {

void WindowController::Opacity(float value) {}
void WindowController::Hue(float value) {}
void WindowController::Brightness(float value) {}
void WindowController::Contrast(float value) {}
void WindowController::Saturation(float value) {}
void WindowController::AdjustmentWindow(float value, float min, std::string_view shaderParameter) {}
void WindowController::SetUIOpacity(float value) {}
void WindowController::assignSelection(const RaycastHit& hitIs) {}
void WindowController::reverseSelection() {}

}  // namespace hw::windows
