// The shipped assets: the window template (every control the window uses is there, the corners
// name their opposites, a copy starts as a browser window, every control takes the gaze) and
// the AR browser scene.
#include "windows/browser_fixture.h"

#include "gaze/nvr_interactive_ui.h"
#include "gaze/register_module.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/camera.h"
#include "platform/io/engine_with.h"
#include "platform/io/instantiate.h"
#include "platform/io/scene_file.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "windows/corner.h"
#include "windows/register_module.h"

#include <algorithm>

namespace hw::windows::test {
namespace {

TEST_F(BrowserTest, ShippedTemplateMakesACompleteWindow) {
    const SceneObject& source = io::loadTemplate(engine, "templates/window.json");
    SceneObject& copy = io::instantiate(source, Vec3(0, 0, 0.65f), math::identity());
    auto* w = copy.getComponent<WindowController>();
    ASSERT_NE(w, nullptr);

    for (const Ref<ui::Button>* b :
         {&w->closeButton, &w->settingsButton, &w->closeSettingsButton, &w->moveButton,
          &w->resizeButton, &w->rotateButton, &w->pinButton, &w->resetButton, &w->addButton,
          &w->pinToRealButton, &w->refreshButton, &w->backUrlButton, &w->forwardUrlButton}) {
        ASSERT_TRUE(*b);
        EXPECT_TRUE((*b)->transform().isChildOf(copy.transform())) << (*b)->gameObject().path();
    }
    for (const Ref<ui::Slider>* s : {&w->opacitySlider, &w->hueSlider, &w->brigtnessSlider,
                                     &w->contrastSlider, &w->saturationSlider}) {
        EXPECT_TRUE(*s);
    }
    for (const Ref<SceneObject>* o :
         {&w->SettingsPanel, &w->gizmo, &w->xRot, &w->yRot, &w->zRot, &w->looker, &w->corners}) {
        EXPECT_TRUE(*o);
    }
    ASSERT_TRUE(w->urlField);
    EXPECT_TRUE(w->selectMaterial);
    EXPECT_TRUE(w->deselectMaterial);
    for (const Ref<SceneObject>* handle : {&w->xRot, &w->yRot, &w->zRot}) {
        EXPECT_TRUE(w->maskSelf.contains((*handle)->layer()));
    }

    // Four corners, each naming the one diagonally across.
    ASSERT_EQ(w->cornerButtons.size(), 4u);
    for (const Ref<ui::Button>& corner : w->cornerButtons) {
        const Corner* c = corner->gameObject().getComponent<Corner>();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->oppositeCorner);
        const Vec3 a = corner->transform().localPosition();
        const Vec3 b = c->oppositeCorner->transform().localPosition();
        EXPECT_TRUE(math::approxEqual(a, -b)) << corner->gameObject().name();
    }

    // The clear button inside the address field empties it.
    auto* clear = copy.transform().find("Canvas/Top Bar/Address/Clear");
    ASSERT_NE(clear, nullptr);
    auto* trigger = clear->gameObject().getComponent<ui::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->triggers.size(), 1u);
    ASSERT_EQ(trigger->triggers[0].calls.size(), 1u);
    const ui::SceneCall& call = trigger->triggers[0].calls[0];
    EXPECT_EQ(call.target.get(), &copy);
    EXPECT_NE(ui::findOperation(*w, call.method), nullptr);

    // It starts as a window: wired, web view up, first page shown in the address field.
    frames(kSettleFrames);
    EXPECT_TRUE(w->isInitialized);
    EXPECT_EQ(gm->currentWindow.get(), w);
    EXPECT_EQ(w->urlField->text(), kHome);
    EXPECT_FALSE(w->backUrlButton->interactable);
    click(w->settingsButton);
    EXPECT_TRUE(w->SettingsPanel->activeSelf());
    click(w->closeSettingsButton);
    EXPECT_FALSE(w->SettingsPanel->activeSelf());
    click(w->closeButton);
    frames(1);
    EXPECT_TRUE(gm->windows.empty());
}

// The gaze filter lets a hit on the UI layer through only when the graphic the ray hit carries
// NvrInteractiveUI. So every control of the template (a selectable or an event trigger), and
// every graphic inside one that takes rays, carries it, hidden controls included (the
// settings panel, the corners): a control without it cannot be gazed at.
TEST_F(BrowserTest, EveryControlOfTheWindowTemplateTakesTheGaze) {
    const SceneObject& source = io::loadTemplate(engine, "templates/window.json");
    SceneObject& copy = io::instantiate(source, Vec3(0, 0, 0.65f), math::identity());
    auto isControl = [](const SceneObject& o) {
        return o.getComponent<ui::Selectable>() || o.getComponent<ui::EventTrigger>();
    };
    auto insideControl = [&](const SceneObject& o) {
        for (const Transform* t = &o.transform(); t; t = t->parent()) {
            if (isControl(t->gameObject())) return true;
        }
        return false;
    };
    std::vector<const SceneObject*> checked;
    std::vector<std::string> missing;
    auto check = [&](const SceneObject& o) {
        if (std::find(checked.begin(), checked.end(), &o) != checked.end()) return;
        checked.push_back(&o);
        if (!o.getComponent<gaze::NvrInteractiveUI>()) missing.push_back(o.path());
    };
    for (const ui::Selectable* c : copy.getComponentsInChildren<ui::Selectable>(true)) {
        check(c->gameObject());
    }
    for (const ui::EventTrigger* c : copy.getComponentsInChildren<ui::EventTrigger>(true)) {
        check(c->gameObject());
    }
    for (const ui::Graphic* g : copy.getComponentsInChildren<ui::Graphic>(true)) {
        if (g->raycastTarget && insideControl(g->gameObject())) check(g->gameObject());
    }
    // The walk saw the toolbar, the address field's clear button and the sliders' handles.
    for (const char* control : {"Canvas/Tool Bar/Move", "Canvas/Top Bar/Address/Clear",
                                "Canvas/Settings Panel/Hue/Slider/Handle"}) {
        const Transform* t = copy.transform().find(control);
        ASSERT_NE(t, nullptr) << control;
        EXPECT_NE(std::find(checked.begin(), checked.end(), &t->gameObject()), checked.end())
            << control;
    }
    EXPECT_TRUE(missing.empty()) << "without NvrInteractiveUI: "
                                 << ::testing::PrintToString(missing);
}

TEST(ShippedSceneTest, ArBrowserSceneWiresTheManagerAndChecksTheDevice) {
    io::EngineWith<windows::registerModule, gaze::registerModule> engine;
    engine.log().setConsole(false);
    web::installWebPlatform(engine, std::make_unique<web::sim::SimBackend>(testSite()));
    ar::installSimulatedTracker(
        engine, std::filesystem::path(HOVERWEB_SOURCE_DIR) / "assets/environments/room.json");
    io::loadScene(engine,
                  std::filesystem::path(HOVERWEB_SOURCE_DIR) / "assets/scenes/ar_browser.json");

    core::GameManager* gm = core::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameObject().name(), "GameManager");
    ASSERT_TRUE(gm->ARCamera);
    EXPECT_NE(gm->ARCamera->gameObject().getComponent<Camera>(), nullptr);
    EXPECT_TRUE(gm->ARRaycaster);
    ASSERT_TRUE(gm->m_Session);
    EXPECT_FALSE(gm->m_Session->enabled());
    ASSERT_TRUE(gm->maximumNotification);
    EXPECT_FALSE(gm->maximumNotification->activeSelf());

    // The prompts' icons are pictures, not characters the UI font may not have.
    for (const char* icon : {"Move Device Prompt/Panel/Icon", "Tap To Place Prompt/Panel/Icon"}) {
        SceneObject* o = nullptr;
        for (Scene* scene : engine.liveScenes()) o = o ? o : scene->find(icon);
        ASSERT_NE(o, nullptr) << icon;
        EXPECT_EQ(o->getComponent<ui::Text>(), nullptr) << icon;
        const auto* image = o->getComponent<ui::Image>();
        ASSERT_NE(image, nullptr) << icon;
        ASSERT_TRUE(image->sprite) << icon;
        const render::Texture& t = *image->sprite;
        float opaque = 0;
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) opaque = std::max(opaque, t.getPixel(x, y).a);
        }
        EXPECT_GT(opaque, 0.9f) << icon;
    }

    for (int i = 0; i < 30; ++i) engine.step(1.0f / 30);
    EXPECT_EQ(engine.log().count("Device is supported AR."), 1u);
    EXPECT_TRUE(gm->m_Session->enabled());
    EXPECT_EQ(engine.log().count("Start check windows count"), 1u);

    // A placed window's canvas takes its pointer rays from the AR camera.
    SceneObject& window = io::instantiate(io::loadTemplate(engine, "templates/window.json"),
                                          Vec3(0, 1.4f, 0.65f), math::identity());
    const auto* canvas = window.getComponentInChildren<ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->worldCamera.get(), gm->ARCamera->gameObject().getComponent<Camera>());

    gm->EnableMaxWindowsNotify();
    for (int i = 0; i < 30 * 5; ++i) engine.step(1.0f / 30);
    EXPECT_FALSE(gm->maximumNotification->activeSelf());  // the notice goes by itself
}

}  // namespace
}  // namespace hw::windows::test
