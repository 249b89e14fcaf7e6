// Window appearance: the five sliders' parameter values and lower bounds, which materials take
// part (own renderer instances, per-window raw image copies, the active sub-tree only), the
// opacity of the window's UI, and the rotation handles' highlight.
#include "windows/window_controller.h"

#include "core/game_manager.h"
#include "gaze/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/engine_with.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/web/sim/sim_backend.h"
#include "platform/web/web_platform.h"
#include "platform/webview/on_screen_keyboard.h"
#include "windows/register_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace hw::windows {
namespace {

// Every call makes a fresh material with the shader's defaults, so a test can also use one as a
// reference for untouched values. The caller owns it and keeps it for the whole test, since
// components get just a Ref made from the raw pointer.
std::unique_ptr<render::Material> windowMaterial() {
    return render::Material::withShader("hoverweb/Window");
}

class AppearanceTest : public ::testing::Test {
protected:
    AppearanceTest() { engine.log().setConsole(false); }

    // A window root with a WindowController; nothing is started, the operations are called
    // directly.
    WindowController& makeWindow(const std::string& name = "Window") {
        SceneObject& root = engine.createObject(name);
        return root.addComponent<WindowController>();
    }
    // The object becomes a child of the window, which puts it in the sub-tree the sliders work on.
    // Several renderers may be given the same shared material.
    render::MeshRenderer& addRenderer(WindowController& window, render::Material& shared,
                                      const std::string& name = "Surface") {
        SceneObject& o = engine.createObject(name, &window.transform());
        auto& renderer = o.addComponent<render::MeshRenderer>();
        renderer.setSharedMaterial(Ref<render::Material>(&shared));
        return renderer;
    }
    // Unlike a renderer, a raw image has its material assigned directly, so tests can tell by
    // comparing pointers whether the window replaced it with a copy.
    ui::RawImage& addRawImage(WindowController& window, render::Material& material) {
        SceneObject& o = engine.createObject("Raw", &window.transform());
        auto& image = o.addComponent<ui::RawImage>();
        image.material = Ref<render::Material>(&material);
        return image;
    }
    // Red, green and blue are distinct and nonzero, so a write that touches more than alpha shows
    // up. Without a parent the graphic hangs directly under the window.
    template <class G>
    G& addGraphic(WindowController& window, float alpha, Transform* parent = nullptr) {
        SceneObject& o = engine.createObject("Graphic", parent ? parent : &window.transform());
        auto& g = o.addComponent<G>();
        g.color = Color(0.2f, 0.4f, 0.6f, alpha);
        return g;
    }

    io::EngineWith<windows::registerModule, gaze::registerModule> engine;
};

struct SliderRow {
    std::string name;
    std::function<void(WindowController&, float)> slide;
    std::string parameter;
    float value;     // slider value
    float expected;  // parameter value written
    float belowMin;  // a current value under the slider's lower bound
};

// GoogleTest finds this overload through the row's namespace and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SliderRow& row, std::ostream* os) {
    *os << row.name;
}

class SliderTable : public AppearanceTest, public ::testing::WithParamInterface<SliderRow> {};

// Three renderers take the same slide: one at the shader's default, one under the lower bound and
// one at NaN. Just the first may change.
TEST_P(SliderTable, WritesMappedValueIntoMaterialsAtOrAboveTheBound) {
    const SliderRow& row = GetParam();
    WindowController& window = makeWindow();
    auto taking = windowMaterial();
    auto below = windowMaterial();
    auto notANumber = windowMaterial();
    below->setFloat(row.parameter, row.belowMin);
    // NaN compares false with everything, so a test for "below the bound" would let it through; it
    // stays out when the current value has to be at or above the bound.
    notANumber->setFloat(row.parameter, std::numeric_limits<float>::quiet_NaN());
    render::MeshRenderer& a = addRenderer(window, *taking);
    render::MeshRenderer& b = addRenderer(window, *below);
    render::MeshRenderer& c = addRenderer(window, *notANumber);

    row.slide(window, row.value);

    EXPECT_FLOAT_EQ(a.material()->getFloat(row.parameter), row.expected);
    EXPECT_FLOAT_EQ(b.material()->getFloat(row.parameter), row.belowMin);
    // NaN is not equal even to itself, so an equality check could not confirm that it was kept.
    EXPECT_TRUE(std::isnan(c.material()->getFloat(row.parameter)));
    // The renderer's own instance changed, never the shared material.
    EXPECT_NE(a.material().get(), taking.get());
    // The default differs between parameters, so it is read from a new material instead of being
    // written into each row.
    EXPECT_FLOAT_EQ(taking->getFloat(row.parameter), windowMaterial()->getFloat(row.parameter));
}

// These wrappers give the five methods one signature, so that a row can carry its slider as a
// value.
const auto opacity = [](WindowController& w, float v) { w.Opacity(v); };
const auto hue = [](WindowController& w, float v) { w.Hue(v); };
const auto brightness = [](WindowController& w, float v) { w.Brightness(v); };
const auto contrast = [](WindowController& w, float v) { w.Contrast(v); };
const auto saturation = [](WindowController& w, float v) { w.Saturation(v); };

// With v as the slider value, the rows fit 1 - v for _Alpha, 720v - 360 for _Hue, 2v - 1 for
// _Brightness and 0.665 + 1.33v for _Contrast; at v = 0.5 the last gives 0.665 + 0.665 = 1.33.
// _Alpha runs against the slider: opacity 0 writes 1. The row names become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Sliders, SliderTable,
    ::testing::Values(SliderRow{"OpacityZero", opacity, "_Alpha", 0, 1, -0.01f},
                      SliderRow{"OpacityOne", opacity, "_Alpha", 1, 0, -0.01f},
                      SliderRow{"HueZero", hue, "_Hue", 0, -360, -361},
                      SliderRow{"HueHalf", hue, "_Hue", 0.5f, 0, -400},
                      SliderRow{"HueOne", hue, "_Hue", 1, 360, -361},
                      SliderRow{"BrightnessZero", brightness, "_Brightness", 0, -1, -1.5f},
                      SliderRow{"BrightnessOne", brightness, "_Brightness", 1, 1, -1.01f},
                      SliderRow{"ContrastZero", contrast, "_Contrast", 0, 0.665f, -0.1f},
                      SliderRow{"ContrastHalf", contrast, "_Contrast", 0.5f, 1.33f, -0.1f},
                      SliderRow{"SaturationOne", saturation, "_Saturation", 1, 1.995f, -2}),
    [](const auto& info) { return info.param.name; });

TEST_F(AppearanceTest, MaterialsWithoutTheParameterAndInactivePartsKeepTheirValues) {
    WindowController& window = makeWindow();
    auto standard = render::Material::withShader("Standard");
    auto surface = windowMaterial();
    render::MeshRenderer& plain = addRenderer(window, *standard);
    render::MeshRenderer& hidden = addRenderer(window, *surface, "Hidden");
    hidden.gameObject().setActive(false);

    // The end of the range maps to 360. The middle, 0.5, would map to 0, which is also the
    // untouched value, and the test would prove nothing.
    window.Hue(1);

    EXPECT_FLOAT_EQ(plain.material()->getFloat("_Hue"), 0);
    EXPECT_FLOAT_EQ(hidden.material()->getFloat("_Hue"), 0);
}

TEST_F(AppearanceTest, RawImagesOfOneWindowShareItsCopyAndLeaveOtherWindowsAlone) {
    auto page = windowMaterial();
    WindowController& first = makeWindow("First");
    WindowController& second = makeWindow("Second");
    ui::RawImage& a1 = addRawImage(first, *page);
    ui::RawImage& a2 = addRawImage(first, *page);
    ui::RawImage& b = addRawImage(second, *page);

    first.Brightness(1);

    EXPECT_FLOAT_EQ(a1.material->getFloat("_Brightness"), 1);
    EXPECT_EQ(a1.material.get(), a2.material.get());
    // The second window's image still points at the original page material: a slide in one window
    // makes a copy for that window alone.
    EXPECT_EQ(b.material.get(), page.get());
    EXPECT_FLOAT_EQ(page->getFloat("_Brightness"), 0);

    // The window keeps using its copy; the other window gets one of its own.
    first.Brightness(0);
    // 0.75 maps to 2 * 0.75 - 1 = 0.5, a value the first window's copy never had, so a mix-up
    // between the two copies would be seen.
    second.Brightness(0.75f);
    EXPECT_FLOAT_EQ(a1.material->getFloat("_Brightness"), -1);
    EXPECT_FLOAT_EQ(b.material->getFloat("_Brightness"), 0.5f);
    EXPECT_NE(b.material.get(), a1.material.get());
}

// At opacity 0 a faded graphic and one designed with alpha 0 look the same, so alpha alone cannot
// decide which to bring back. The window has to keep that distinction from before the fade.
TEST_F(AppearanceTest, OpacityFadesVisibleUiAndBringsItBackFromZero) {
    WindowController& window = makeWindow();
    auto& image = addGraphic<ui::Image>(window, 1);
    auto& text = addGraphic<ui::Text>(window, 0.8f);
    auto& hiddenByDesign = addGraphic<ui::Image>(window, 0);

    window.Opacity(0);
    EXPECT_FLOAT_EQ(image.color.a, 0);
    EXPECT_FLOAT_EQ(text.color.a, 0);
    EXPECT_EQ(image.color.r, 0.2f);

    window.Opacity(0.7f);
    EXPECT_FLOAT_EQ(image.color.a, 0.7f);
    // The text began at 0.8 and ends at 0.7, not 0.8 * 0.7 = 0.56: the slider value replaces the
    // alpha and does not scale it.
    EXPECT_FLOAT_EQ(text.color.a, 0.7f);
    EXPECT_FLOAT_EQ(hiddenByDesign.color.a, 0);
    EXPECT_EQ(text.color.b, 0.6f);
}

TEST_F(AppearanceTest, OpacityReachesElementsThatBecomeActiveLater) {
    WindowController& window = makeWindow();
    SceneObject& panel = engine.createObject("Panel", &window.transform());
    auto& later = addGraphic<ui::Image>(window, 1, &panel.transform());
    panel.setActive(false);

    window.Opacity(0.5f);
    // The panel is inactive during this slide, so its image keeps its initial alpha.
    EXPECT_FLOAT_EQ(later.color.a, 1);

    panel.setActive(true);
    // The second slide looks at the sub-tree afresh; a list of graphics fixed at the first slide
    // would leave this image out.
    window.Opacity(0.25f);
    EXPECT_FLOAT_EQ(later.color.a, 0.25f);
}

TEST_F(AppearanceTest, TheSettingsPanelKeepsItsOpacitySoTheWindowCanBeFadedIn) {
    WindowController& window = makeWindow();
    SceneObject& panel = engine.createObject("Settings Panel", &window.transform());
    // The panel is handed to the window through this field, as the part whose graphics the opacity
    // must skip.
    window.SettingsPanel = Ref<SceneObject>(&panel);
    auto& slider = addGraphic<ui::Image>(window, 1, &panel.transform());
    auto& label = addGraphic<ui::Text>(window, 1, &panel.transform());
    auto& page = addGraphic<ui::Image>(window, 1);
    window.Opacity(0.25f);
    // This graphic outside the panel shows that the slide took effect, so the unchanged alphas
    // below mean exclusion and not a slide that did nothing.
    EXPECT_FLOAT_EQ(page.color.a, 0.25f);
    EXPECT_FLOAT_EQ(slider.color.a, 1);
    EXPECT_FLOAT_EQ(label.color.a, 1);
}

TEST_F(AppearanceTest, TheSharedKeyboardUnderTheWindowIsNotTinted) {
    // The web platform goes in before the GameManager, whose keyboard is expected to exist as soon
    // as the component is added. An empty site map will do, as no page is loaded.
    web::installWebPlatform(engine, std::make_unique<web::sim::SimBackend>(web::sim::SiteMap{}));
    SceneObject& managerObject = engine.createObject("GameManager");
    auto& gm = managerObject.addComponent<core::GameManager>();
    ASSERT_TRUE(gm.keyboard);
    WindowController& window = makeWindow();
    // From here the keyboard belongs to the window's sub-tree, so being outside it cannot be what
    // spares its materials.
    gm.keyboard->transform().setParent(&window.transform());
    auto keys = windowMaterial();
    render::MeshRenderer& keyboardSurface = addRenderer(window, *keys, "Keys");
    // The helper parents the surface to the window; this moves it below the keyboard.
    keyboardSurface.transform().setParent(&gm.keyboard->transform());
    auto pageMaterial = windowMaterial();
    render::MeshRenderer& pageSurface = addRenderer(window, *pageMaterial);

    window.Hue(1);
    window.Opacity(0.5f);
    EXPECT_FLOAT_EQ(pageSurface.material()->getFloat("_Hue"), 360);
    EXPECT_FLOAT_EQ(keyboardSurface.material()->getFloat("_Hue"), 0);
    // A tinted surface would read 1 - 0.5 = 0.5 here, and 360 for the hue above.
    EXPECT_FLOAT_EQ(keyboardSurface.material()->getFloat("_Alpha"), 0);
}

// The order matters: select a handle, reverse, then select the next. The reversal restores the
// first handle's material before the second selection begins.
TEST_F(AppearanceTest, HighlightingAnotherHandleGivesTheFirstItsMaterialBack) {
    WindowController& window = makeWindow();
    auto select = windowMaterial();
    auto own = windowMaterial();
    window.selectMaterial = Ref<render::Material>(select.get());
    render::MeshRenderer& x = addRenderer(window, *own, "xRot");
    render::MeshRenderer& y = addRenderer(window, *own, "yRot");
    // Builds a hit with just its collider set, which is how the selection gets from the hit to the
    // handle's object. Each call adds another collider, so it runs once per handle.
    auto hitOn = [](render::MeshRenderer& r) {
        physics::RaycastHit hit;
        hit.collider = Ref<physics::Collider>(&r.gameObject().addComponent<physics::BoxCollider>());
        return hit;
    };
    const physics::RaycastHit hitX = hitOn(x);
    const physics::RaycastHit hitY = hitOn(y);

    window.assignSelection(hitX);
    // Copied now because the window has a single field for the material to restore, and selecting
    // the second handle may overwrite it.
    const Ref<render::Material> xOwn = window.deselectMaterial;
    EXPECT_EQ(x.sharedMaterial().get(), select.get());
    EXPECT_EQ(window.selected.get(), &x.gameObject());

    window.reverseSelection();
    window.assignSelection(hitY);
    EXPECT_EQ(x.sharedMaterial().get(), xOwn.get());
    EXPECT_EQ(y.sharedMaterial().get(), select.get());
    EXPECT_EQ(window.selected.get(), &y.gameObject());

    window.reverseSelection();
    EXPECT_FALSE(window.selected);
    EXPECT_NE(y.sharedMaterial().get(), select.get());
}

}  // namespace
}  // namespace hw::windows
