// Window appearance and handle highlight: the five settings sliders write one material
// parameter each across the window, opacity also fades the window's UI, and a picked
// rotation handle wears the select material until it is released.

#include "windows/window_controller.h"

#include "core/game_manager.h"
#include "platform/engine/transform.h"
#include "platform/webview/on_screen_keyboard.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hw::windows {

namespace {

// Slider value v in [0, 1] to parameter value, and the lowest current value a material may
// have to take part.
constexpr float kHueRange = 720;  // degrees: v = 0.5 leaves the hue alone
constexpr float kHueMin = -360;
constexpr float kBrightnessRange = 2;  // v = 0.5 adds nothing
constexpr float kBrightnessMin = -1;
constexpr float kSpreadGain = 1.33f;  // contrast and saturation: v = 0.5 is neutral
constexpr float kSpreadMin = 0;
constexpr float kAlphaMin = 0;

void setAlpha(ui::Graphic& graphic, float alpha) {
    graphic.color = Color(graphic.color.r, graphic.color.g, graphic.color.b, alpha);
}

}  // namespace

WindowLook WindowController::look() const {
    const auto value = [](const Ref<ui::Slider>& slider, float fallback) {
        return slider ? slider->value() : fallback;
    };
    const WindowLook neutral;
    return {value(opacitySlider, neutral.opacity), value(hueSlider, neutral.hue),
            value(brigtnessSlider, neutral.brightness), value(contrastSlider, neutral.contrast),
            value(saturationSlider, neutral.saturation)};
}

void WindowController::setLook(const WindowLook& look) {
    for (const auto& [slider, value] :
         {std::pair{opacitySlider, look.opacity}, std::pair{hueSlider, look.hue},
          std::pair{brigtnessSlider, look.brightness}, std::pair{contrastSlider, look.contrast},
          std::pair{saturationSlider, look.saturation}}) {
        if (slider) slider->setValue(value);
    }
}

void WindowController::Opacity(float value) {
    AdjustmentWindow(1 - value, kAlphaMin, "_Alpha");
    SetUIOpacity(value);
}

void WindowController::Hue(float value) {
    AdjustmentWindow((value - 0.5f) * kHueRange, kHueMin, "_Hue");
}

void WindowController::Brightness(float value) {
    AdjustmentWindow((value - 0.5f) * kBrightnessRange, kBrightnessMin, "_Brightness");
}

void WindowController::Contrast(float value) {
    AdjustmentWindow((value + 0.5f) * kSpreadGain, kSpreadMin, "_Contrast");
}

void WindowController::Saturation(float value) {
    AdjustmentWindow((value + 0.5f) * kSpreadGain, kSpreadMin, "_Saturation");
}

render::Material& WindowController::ownImageMaterial(render::Material& assigned) {
    for (const auto& [source, copy] : imageMaterials_) {
        if (copy.get() == &assigned) return assigned;
        if (source.get() == &assigned) return *copy;
    }
    auto& entry = imageMaterials_.emplace_back(Ref<render::Material>(&assigned),
                                               render::Material::instantiate(assigned));
    return *entry.second;
}

void WindowController::AdjustmentWindow(float value, float min, std::string_view shaderParameter) {
    std::vector<render::Material*> materials;
    // The on-screen keyboard hangs under the current window but belongs to every window: no
    // window's sliders tint it.
    const core::GameManager* gm = core::GameManager::Instance();
    const Transform* keyboard = gm && gm->keyboard ? &gm->keyboard->transform() : nullptr;
    for (render::MeshRenderer* renderer :
         gameObject().getComponentsInChildren<render::MeshRenderer>()) {
        if (keyboard && renderer->transform().isChildOf(*keyboard)) continue;
        if (Ref<render::Material> own = renderer->material()) materials.push_back(own.get());
    }
    // Raw images share the material the template gave them with every other window; each
    // window draws its own copy, so a slider here leaves the other windows as they are.
    // Images of one window that shared a material still share this window's copy.
    for (ui::RawImage* image : gameObject().getComponentsInChildren<ui::RawImage>()) {
        if (render::Material* assigned = image->material.get()) {
            render::Material& own = ownImageMaterial(*assigned);
            image->material = Ref<render::Material>(&own);
            materials.push_back(&own);
        }
    }

    for (render::Material* material : materials) {
        // A value below the bound (or not a number) keeps the material out of this slider.
        if (material->hasProperty(shaderParameter) && material->getFloat(shaderParameter) >= min) {
            material->setFloat(shaderParameter, value);
        }
    }
}

void WindowController::SetUIOpacity(float value) {
    // An element follows the slider once it was seen visible at a slider change, so one
    // the slider faded out comes back with it; an element that was hidden from the start
    // stays hidden.
    // The settings panel keeps its own opacity: it is what the user holds while fading the
    // window, and what fades it in again.
    const Transform* panel = SettingsPanel ? &SettingsPanel->transform() : nullptr;
    auto apply = [&](ui::Graphic& graphic) {
        if (panel && graphic.transform().isChildOf(*panel)) return;
        const bool follows = fadingGraphics_.contains(graphic.instanceId());
        if (!follows && graphic.color.a <= 0) return;
        if (!follows) fadingGraphics_.insert(graphic.instanceId());
        setAlpha(graphic, value);
    };
    for (ui::Image* image : gameObject().getComponentsInChildren<ui::Image>()) apply(*image);
    for (ui::Text* text : gameObject().getComponentsInChildren<ui::Text>()) apply(*text);
}

void WindowController::assignSelection(const physics::RaycastHit& hitIs) {
    SceneObject* handle = hitIs.gameObject();
    if (!handle) return;
    if (render::MeshRenderer* renderer = handle->getComponent<render::MeshRenderer>()) {
        deselectMaterial = renderer->material();
        renderer->setSharedMaterial(selectMaterial);
    }
    selected = Ref<SceneObject>(handle);
}

void WindowController::reverseSelection() {
    if (selected) {
        if (render::MeshRenderer* renderer = selected->getComponent<render::MeshRenderer>()) {
            renderer->setSharedMaterial(deselectMaterial);
        }
    }
    selected.reset();
}

}  // namespace hw::windows
