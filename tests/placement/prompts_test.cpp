// Onboarding prompts on the simulated tracker: nothing to place until a plane is tracked, the
// one switch from the move-device prompt to the tap-to-place prompt with the preview, the end
// of the guidance at a placement and its return once no window is open, and the camera-manager
// subscription rules.
#include "gaze/nvr_gaze_input_module.h"
#include "placement/place_object_front_camera.h"
#include "placement/prompt_for_input.h"
#include "placement/ui_manager.h"
#include "platform/animation/animator.h"
#include "platform/io/asset_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "test_room.h"
#include "windows/browser_fixture.h"

#include <string>

namespace hw::placement::test {
namespace {

using animation::Animator;
using animation::AnimatorController;

class PromptsTest : public windows::test::BrowserTest {
protected:
    void SetUp() override { SetUpWith(testEnvironment()); }

    void SetUpWith(Environment environment) {
        room = installTestRoom(engine, *gm, *camera->gameObject().getComponent<Camera>(),
                               std::move(environment));

        SceneObject& content = engine.createObjectIn(engine.templates(), "Content");
        SceneObject& placement = engine.createObject("Placement");
        place = &placement.addComponent<PlaceObjectFrontCamera>();
        place->m_PlacedTemplate = Ref<SceneObject>(&content);
        place->previewTemplate =
            Ref<SceneObject>(&io::loadTemplate(engine, "templates/preview.json"));

        SceneObject& overlay = engine.createObject("UI Manager");
        overlay.addComponent<ui::Canvas>().renderMode = ui::RenderMode::ScreenSpaceOverlay;
        moveDevice = &prompt(overlay, "Move Device Prompt", "animations/move_device_prompt");
        tapToPlace = &prompt(overlay, "Tap To Place Prompt", "animations/tap_to_place_prompt");
        prompts = &overlay.addComponent<UIManager>();
        prompts->setCameraManager(Ref<ARCameraManager>(room.cameraManager));
        prompts->setPlaneManager(Ref<ARPlaneManager>(room.planeManager));
        prompts->setMoveDeviceAnimation(Ref<Animator>(moveDevice->getComponent<Animator>()));
        prompts->setTapToPlaceAnimation(Ref<Animator>(tapToPlace->getComponent<Animator>()));
    }

    SceneObject& prompt(SceneObject& canvas, const std::string& name,
                        const std::string& controller) {
        SceneObject& o = engine.createObject(name, &canvas.transform());
        o.addComponent<ui::CanvasGroup>();
        o.addComponent<Animator>().controller = Ref<AnimatorController>(
            io::AssetStore::of(engine).load<AnimatorController>(controller));
        return o;
    }
    float alpha(const SceneObject& p) const { return p.getComponent<ui::CanvasGroup>()->alpha; }
    void tap() {
        engine.input().queueTouch(0, TouchPhase::Began, Vec2(540, 1170));
        frames();
        engine.input().queueTouch(0, TouchPhase::Ended, Vec2(540, 1170));
        frames();
    }
    std::size_t placedCount() const {
        std::size_t n = 0;
        engine.forEachObject(false, [&](const SceneObject& o) {
            n += o.name() == "Content (Clone)";
            return true;
        });
        return n;
    }
    bool previewShown() const {
        return place->currentState == PlaceObjectFrontCamera::State::Preview;
    }
    // Steps until a plane is tracked; the frame that tracks it is the last one stepped.
    void untilPlanes(std::size_t count) {
        for (int i = 0; i < 600 && room.planeManager->trackables().count() < count; ++i) frames();
        ASSERT_EQ(room.planeManager->trackables().count(), count);
    }

    TestRoom room;
    PlaceObjectFrontCamera* place = nullptr;
    UIManager* prompts = nullptr;
    SceneObject* moveDevice = nullptr;
    SceneObject* tapToPlace = nullptr;
};

class PromptsWithoutPlanes : public PromptsTest {
protected:
    void SetUp() override {
        Environment environment = testEnvironment();
        environment.planes.clear();
        SetUpWith(environment);
    }
};

TEST_F(PromptsWithoutPlanes, NothingCanBePlacedAndTheWatcherDoesNotHelp) {
    seconds(2);
    tap();
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(placedCount(), 0u);
    EXPECT_FALSE(prompts->isSpawned);
    EXPECT_EQ(engine.log().count("Enable preview"), 0u);
    EXPECT_FLOAT_EQ(alpha(*moveDevice), 1);
    EXPECT_FLOAT_EQ(alpha(*tapToPlace), 0);
}

TEST_F(PromptsTest, TheFirstTrackedPlaneSwitchesThePromptsAndShowsThePreviewOnce) {
    untilPlanes(1);
    EXPECT_TRUE(previewShown());  // in the very frame the plane is tracked
    EXPECT_FALSE(prompts->showingMoveDevice());
    EXPECT_TRUE(prompts->showingTapToPlace());
    seconds(1);
    EXPECT_FLOAT_EQ(alpha(*moveDevice), 0);
    EXPECT_FLOAT_EQ(alpha(*tapToPlace), 1);

    // Later planes leave the preview alone.
    place->currentState = PlaceObjectFrontCamera::State::Disabled;
    untilPlanes(2);
    frames(2);
    EXPECT_FALSE(previewShown());
}

// The first placement ends the guidance; when no window is open any more the watcher brings
// the preview back with the tap-to-place prompt, and the next placement ends it again.
TEST_F(PromptsTest, ThePlacementEndsTheGuidanceUntilTheRoomIsEmptyAgain) {
    const std::size_t placedHandlers = PlaceObjectFrontCamera::onPlacedObject.size();
    untilPlanes(1);
    frames();
    tap();
    ASSERT_EQ(placedCount(), 1u);
    EXPECT_TRUE(prompts->isSpawned);
    EXPECT_FALSE(prompts->gameObject().activeSelf());
    EXPECT_FALSE(prompts->showingTapToPlace());
    EXPECT_EQ(PlaceObjectFrontCamera::onPlacedObject.size(), placedHandlers - 1);
    EXPECT_TRUE(room.cameraManager->frameReceived.empty());

    // No window is open and content was placed: the watcher brings the preview back, and the
    // prompt with it (at its second look: at the first the placement was new).
    seconds(1.6f);
    EXPECT_TRUE(previewShown());
    EXPECT_GE(engine.log().count("Enable preview"), 1u);
    EXPECT_TRUE(prompts->showingTapToPlace());
    EXPECT_TRUE(prompts->gameObject().activeSelf());
    EXPECT_FALSE(prompts->showingMoveDevice());
    seconds(0.5f);
    EXPECT_FLOAT_EQ(alpha(*tapToPlace), 1);
    EXPECT_FLOAT_EQ(alpha(*moveDevice), 0);

    tap();
    EXPECT_EQ(placedCount(), 2u);
    EXPECT_TRUE(prompts->isSpawned);
    EXPECT_FALSE(prompts->gameObject().activeSelf());
    EXPECT_FALSE(prompts->showingTapToPlace());
    EXPECT_EQ(PlaceObjectFrontCamera::onPlacedObject.size(), placedHandlers - 1);
    EXPECT_EQ(UIManager::Instance(), prompts);
}

TEST_F(PromptsTest, SettingTheCameraManagerSubscribesOnlyWhileEnabledAndOnlyOnce) {
    ARCameraManager& cameraManager = *room.cameraManager;
    EXPECT_EQ(cameraManager.frameReceived.size(), 1u);
    prompts->setCameraManager(Ref<ARCameraManager>(&cameraManager));
    EXPECT_EQ(cameraManager.frameReceived.size(), 1u);

    prompts->setEnabled(false);
    EXPECT_TRUE(cameraManager.frameReceived.empty());
    prompts->setCameraManager(nullptr);
    prompts->setCameraManager(Ref<ARCameraManager>(&cameraManager));
    EXPECT_TRUE(cameraManager.frameReceived.empty());
    prompts->setEnabled(true);
    EXPECT_EQ(cameraManager.frameReceived.size(), 1u);
}

TEST_F(PromptsTest, WithoutAnimatorsThePromptsStillSwitch) {
    prompts->setMoveDeviceAnimation(nullptr);
    prompts->setTapToPlaceAnimation(nullptr);
    untilPlanes(1);
    EXPECT_TRUE(previewShown());
    frames();
    tap();
    EXPECT_TRUE(prompts->isSpawned);
    EXPECT_EQ(engine.log().countContaining("rror"), 0u);
}

TEST_F(PromptsTest, WithoutAPlaneManagerNoPlaneIsEverFound) {
    prompts->setPlaneManager(nullptr);
    seconds(2);
    EXPECT_FALSE(prompts->PlanesFound());
    EXPECT_FALSE(previewShown());
}

// A head-mounted viewer has no screen to tap: while the gaze module is the input in use the
// prompt asks for its button, and says "tap" again once touch is back.
TEST_F(PromptsTest, ThePromptNamesTheInputInUse) {
    SceneObject& message = engine.createObject("Message", &tapToPlace->transform());
    auto& shown = message.addComponent<ui::Text>();
    shown.text = "Tap to place a browser window";
    auto& prompt = message.addComponent<PromptForInput>();
    prompt.touchText = shown.text;
    prompt.gazeText = "Look where you want a window and press the button";
    frames();
    EXPECT_EQ(shown.text, prompt.touchText);
    auto& gazing =
        ui::EventSystem::current()->gameObject().addComponent<gaze::NvrGazeInputModule>();
    frames(2);
    EXPECT_EQ(shown.text, prompt.gazeText);
    engine.destroyImmediate(gazing);
    frames(2);
    EXPECT_EQ(shown.text, prompt.touchText);
}

}  // namespace
}  // namespace hw::placement::test
