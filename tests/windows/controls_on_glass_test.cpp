// The window's controls as a finger meets them: measured on the glass of a phone 65 mm wide
// (540 x 1170 pixels), with the window where a tap places it (0.65 m in front of the camera),
// in portrait and with the phone turned to landscape. Every control is at least 7 x 7 mm, the
// keys of the on-screen keyboard at least 5.5 mm wide and 7 mm tall, no two controls shown
// together overlap, the toolbar's captions are at least 1 mm high at the x, and the address
// field's placeholder fits in the field.
#include "windows/browser_fixture.h"

#include "platform/ar/ar_tracker.h"
#include "platform/engine/camera.h"
#include "platform/io/instantiate.h"
#include "platform/io/scene_file.h"
#include "platform/text/text_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/web/sim/keyboard_layout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hw::windows::test {
namespace {

constexpr float kGlassMillimetres = 65;  // the phone's short side
constexpr float kShortSidePixels = 540;
constexpr float kPlacementDistance = 0.65f;

struct GlassRect {
    std::string name;
    const Transform* transform = nullptr;
    float left = 0, bottom = 0, right = 0, top = 0;  // millimetres on the glass
    float width() const { return right - left; }
    float height() const { return top - bottom; }
    bool overlaps(const GlassRect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

class ControlsOnGlassTest : public BrowserTest, public ::testing::WithParamInterface<bool> {
protected:
    ControlsOnGlassTest() {
        ar::installSimulatedTracker(engine, ar::Environment{});
        const bool landscape = GetParam();
        engine.screen().setSize(landscape ? 1170 : 540, landscape ? 540 : 1170);
        const SceneObject& source = io::loadTemplate(engine, "templates/window.json");
        window = &io::instantiate(source, Vec3(0, 0, kPlacementDistance), math::identity());
        controller = window->getComponent<WindowController>();
        frames(kSettleFrames);
    }

    const Camera& view() const { return *Camera::main(); }

    GlassRect onGlass(std::string name, const Transform& t, const std::vector<Vec3>& local) const {
        GlassRect r{std::move(name), &t, 1e9f, 1e9f, -1e9f, -1e9f};
        const float mm = kGlassMillimetres / kShortSidePixels;
        for (const Vec3& p : local) {
            const Vec3 s = view().worldToScreenPoint(t.transformPoint(p));
            r.left = std::min(r.left, s.x * mm), r.right = std::max(r.right, s.x * mm);
            r.bottom = std::min(r.bottom, s.y * mm), r.top = std::max(r.top, s.y * mm);
        }
        return r;
    }
    GlassRect onGlass(const SceneObject& control) const {
        const ui::Rect rect = ui::rectTransformOf(control)->rect();
        const Vec2 a = rect.min(), b = rect.max();
        return onGlass(control.path(), control.transform(),
                       {Vec3(a, 0), Vec3(b, 0), Vec3(a.x, b.y, 0), Vec3(b.x, a.y, 0)});
    }

    // The controls under `root` that are shown with their parents active.
    std::vector<GlassRect> controlsUnder(const char* root) const {
        std::vector<GlassRect> out;
        const SceneObject& under = window->transform().find(root)->gameObject();
        for (const ui::Selectable* s : under.getComponentsInChildren<ui::Selectable>()) {
            out.push_back(onGlass(s->gameObject()));
        }
        for (const ui::EventTrigger* e : under.getComponentsInChildren<ui::EventTrigger>()) {
            out.push_back(onGlass(e->gameObject()));
        }
        return out;
    }

    void setActive(const char* path, bool active) {
        window->transform().find(path)->gameObject().setActive(active);
    }

    SceneObject* window = nullptr;
    WindowController* controller = nullptr;
};

void expectFingerSized(const std::vector<GlassRect>& controls, float minWidth, float minHeight) {
    for (const GlassRect& c : controls) {
        EXPECT_GE(c.width(), minWidth) << c.name << " is " << c.width() << " mm wide";
        EXPECT_GE(c.height(), minHeight) << c.name << " is " << c.height() << " mm tall";
    }
}

// Controls inside another (the address field's clear button) are part of it.
void expectApart(const std::vector<GlassRect>& controls) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const GlassRect& a = controls[i];
            const GlassRect& b = controls[j];
            if (a.transform->isChildOf(*b.transform) || b.transform->isChildOf(*a.transform))
                continue;
            EXPECT_FALSE(a.overlaps(b)) << a.name << " overlaps " << b.name;
        }
    }
}

std::vector<GlassRect> joined(std::vector<GlassRect> a, const std::vector<GlassRect>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(ControlsOnGlassTest, EveryModeShowsFingerSizedControlsApart) {
    const std::vector<GlassRect> bars =
        joined(controlsUnder("Canvas/Top Bar"), controlsUnder("Canvas/Tool Bar"));
    ASSERT_GE(bars.size(), 14u);  // 5 in the top bar, the clear button, 8 in the toolbar
    expectFingerSized(bars, 7, 7);
    expectApart(bars);

    // Resize mode: the corners join the bars.
    setActive("Canvas/Corners", true);
    const std::vector<GlassRect> corners = controlsUnder("Canvas/Corners");
    ASSERT_EQ(corners.size(), 4u);
    expectFingerSized(corners, 7, 7);
    expectApart(joined(bars, corners));
    setActive("Canvas/Corners", false);

    // The settings panel covers the top bar and leaves the toolbar free.
    setActive("Canvas/Settings Panel", true);
    const std::vector<GlassRect> settings = controlsUnder("Canvas/Settings Panel");
    ASSERT_GE(settings.size(), 6u);  // five sliders and Done
    expectFingerSized(settings, 7, 7);
    expectApart(joined(settings, controlsUnder("Canvas/Tool Bar")));
    setActive("Canvas/Settings Panel", false);

    // A page's dialog, over the page: a prompt, then an alert offering to block the page's
    // dialogs in the prompt's row.
    setActive("Canvas/Dialog Panel", true);
    const std::vector<GlassRect> dialog = controlsUnder("Canvas/Dialog Panel");
    ASSERT_GE(dialog.size(), 3u);  // the prompt's field, Cancel and OK
    expectFingerSized(dialog, 7, 7);
    expectApart(joined(dialog, bars));
    setActive("Canvas/Dialog Panel/Prompt", false);
    setActive("Canvas/Dialog Panel/Block", true);
    const std::vector<GlassRect> offer = controlsUnder("Canvas/Dialog Panel");
    expectFingerSized(offer, 7, 7);
    expectApart(joined(offer, bars));
    setActive("Canvas/Dialog Panel", false);

    // A drop-down's options and the note about a download.
    for (const char* panel : {"Canvas/Picker Panel", "Canvas/Download Notice"}) {
        setActive(panel, true);
        const std::vector<GlassRect> controls = controlsUnder(panel);
        ASSERT_FALSE(controls.empty()) << panel;
        expectFingerSized(controls, 7, 7);
        expectApart(joined(controls, bars));
        setActive(panel, false);
    }
}

TEST_P(ControlsOnGlassTest, KeyboardKeysAreFingerSized) {
    const webview::WebView& keys = keyboard().webView();
    ASSERT_TRUE(keys.gameObject().activeInHierarchy());
    const auto& layout = web::sim::KeyboardLayout::standard();
    std::vector<GlassRect> caps;
    for (std::size_t row = 0; row < layout.rows().size(); ++row) {
        for (std::size_t column = 0; column < layout.rows()[row].size(); ++column) {
            const web::sim::SimRect r = layout.rectOf(row, column);
            caps.push_back(
                onGlass("key " + layout.rows()[row][column].key + " of row " + std::to_string(row),
                        keys.transform(),
                        {keys.localFromSurfacePoint({r.x, r.y}),
                         keys.localFromSurfacePoint({r.x + r.width, r.y + r.height})}));
        }
    }
    expectFingerSized(caps, 5.5f, 7);
    // The keyboard hangs below the window, clear of its controls.
    const GlassRect board =
        onGlass("keyboard", keys.transform(),
                {keys.localFromSurfacePoint({0, 0}), keys.localFromSurfacePoint({1, 1})});
    for (const GlassRect& c :
         joined(controlsUnder("Canvas/Top Bar"), controlsUnder("Canvas/Tool Bar"))) {
        EXPECT_FALSE(board.overlaps(c)) << c.name;
    }
}

TEST_P(ControlsOnGlassTest, CaptionsAreLegibleAndThePlaceholderShowsWhole) {
    text::TextSystem* text = text::TextSystem::shared();
    if (!text) GTEST_SKIP() << text::TextSystem::sharedError();
    const float mmPerUnit = [&] {
        const Transform& canvas = *window->transform().find("Canvas");
        const GlassRect unit = onGlass("unit", canvas, {Vec3(0), Vec3(0, 100, 0)});
        return unit.height() / 100;
    }();
    // Laid out with its glyph made (the shared text system makes new glyphs on a worker).
    const auto xLayout = [&](float size) {
        if (text->layouts().layout("x", size)->pendingGlyphs > 0) text->glyphs().collect(true);
        return text->layouts().layout("x", size);
    };
    const auto xHeight = [&](float size) {
        const text::PositionedGlyph& x = xLayout(size)->glyphs.at(0);
        // Distance-field images carry a margin around the outline.
        const float margin = x.image.colour ? 0
                                            : float(text::GlyphCache::kSpread) * size /
                                                  float(text::GlyphCache::kDistanceSize);
        return x.top - margin;
    };
    std::size_t captions = 0;
    for (const ui::Text* t : window->transform()
                                 .find("Canvas/Tool Bar")
                                 ->gameObject()
                                 .getComponentsInChildren<ui::Text>()) {
        if (t->gameObject().name() != "Caption") continue;
        ++captions;
        EXPECT_GE(xHeight(float(t->fontSize)) * mmPerUnit, 1.0f)
            << t->gameObject().path() << " at " << t->fontSize;
        const float width = text->layouts().layout(t->text, float(t->fontSize))->width;
        EXPECT_LE(width, t->rectTransform().rect().width) << t->text << " is cut";
    }
    EXPECT_GE(captions, 8u);

    // The placeholder of the empty field shows whole: the clear button makes room for it.
    ui::InputField& field = *controller->urlField;
    field.setText("");
    const auto& placeholder = static_cast<const ui::Text&>(*field.placeholder);
    const SceneObject& clear =
        window->transform().find("Canvas/Top Bar/Address/Clear")->gameObject();
    EXPECT_FALSE(clear.activeSelf());
    const float width =
        text->layouts().layout(placeholder.text, float(placeholder.fontSize))->width;
    EXPECT_LE(width, placeholder.rectTransform().rect().width) << placeholder.text << " is cut";
    const GlassRect shown = onGlass(placeholder.gameObject());
    const GlassRect box = onGlass(field.gameObject());
    EXPECT_TRUE(shown.left >= box.left && shown.right <= box.right);
    // With text in the field the clear button is back.
    field.setText("cats");
    EXPECT_TRUE(clear.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Orientations, ControlsOnGlassTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

}  // namespace
}  // namespace hw::windows::test
