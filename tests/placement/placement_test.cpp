// Placement preview: the state machine, the tap rule (touch index 0, began phase, previous
// frame's verdict, not over UI), the box-cast verdict, tint and blocked hint, where preview
// and content go, and bad taps.
#include "gaze/nvr_gaze_input_module.h"
#include "placement/place_object_front_camera.h"
#include "platform/engine/transform.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/io/scene_file.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/debug_lines.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/physics_raycaster.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touch_input_module.h"
#include "windows/browser_fixture.h"

#include <string>
#include <vector>

namespace hw::placement::test {

// Stands in for the window: records what had happened when it woke and started.
class PlacedProbe : public Behaviour {
public:
    static inline int placedEvents = 0;
    int eventsAtAwake = -1;
    int eventsAtStart = -1;
    void awake() override { eventsAtAwake = placedEvents; }
    void start() override { eventsAtStart = placedEvents; }
};

namespace {

void registerPlacementTest(io::Registry& registry) {
    io::registerComponent<PlacedProbe>(registry, "PlacedProbe");
}

// Takes clicks, as a web page's surface does.
class ClickTaker final : public Behaviour, public ui::PointerClickHandler {
public:
    void handlePointerClick(ui::PointerEventData&) override {}
};

class PlacementTest : public windows::test::BrowserTest {
protected:
    PlacementTest() {
        registerPlacementTest(io::Registry::of(engine));
        physics::PhysicsWorld::setUp(engine);
        SceneObject& content = engine.createObjectIn(engine.templates(), "Content");
        content.addComponent<PlacedProbe>();
        SceneObject& holder = engine.createObject("Placement");
        place = &holder.addComponent<PlaceObjectFrontCamera>();
        place->m_PlacedTemplate = Ref<SceneObject>(&content);
        place->previewTemplate =
            Ref<SceneObject>(&io::loadTemplate(engine, "templates/preview.json"));
        PlacedProbe::placedEvents = 0;
        placedConnection =
            PlaceObjectFrontCamera::onPlacedObject.subscribe([] { ++PlacedProbe::placedEvents; });
        frames();  // start: the preview is made, hidden
    }

    void tap(Vec2 at = Vec2(540, 1170), int finger = 0) {
        engine.input().queueTouch(finger, TouchPhase::Began, at);
        frames();
        engine.input().queueTouch(finger, TouchPhase::Ended, at);
        frames();
    }
    std::vector<PlacedProbe*> placed() const { return engine.findObjectsOfType<PlacedProbe>(); }
    SceneObject& preview() const { return *place->spawnedPreview; }
    Color tint() const {
        return preview().getComponent<render::MeshRenderer>()->material()->color();
    }
    SceneObject& box(const std::string& name, const Vec3& at, const std::string& tag) {
        SceneObject& o = engine.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.transform().setLocalScale(Vec3(2, 2, 0.1f));
        o.addComponent<physics::BoxCollider>();
        return o;
    }
    void turnCamera(float yawDegrees) { camera->setRotation(math::euler(0, yawDegrees, 0)); }
    // Shows the preview and lets one frame cast, so the next tap has a verdict.
    void showPreview() {
        place->EnablePreview();
        frames();
    }

    PlaceObjectFrontCamera* place = nullptr;
    Connection placedConnection;
};

TEST_F(PlacementTest, StartsDisabledWithTheHiddenPreviewAndTheWatcher) {
    EXPECT_EQ(place->currentState, PlaceObjectFrontCamera::State::Disabled);
    ASSERT_TRUE(place->spawnedPreview);
    EXPECT_FALSE(preview().activeSelf());
    EXPECT_EQ(engine.log().count("Start check windows count"), 1u);

    tap();  // nothing happens while disabled
    EXPECT_TRUE(placed().empty());
    EXPECT_FALSE(preview().activeSelf());
}

TEST_F(PlacementTest, PreviewHangsInFrontOfTheCameraAndATapPlacesFurtherOut) {
    camera->setPosition(Vec3(1, 1.5f, 0));
    turnCamera(90);
    showPreview();
    EXPECT_TRUE(preview().activeSelf());
    const Transform& p = preview().transform();
    EXPECT_TRUE(math::approxEqual(p.position(), Vec3(1.5f, 1.5f, 0)));
    EXPECT_TRUE(math::approxEqual(p.rotation(), camera->rotation()));
    EXPECT_EQ(tint(), place->availableSpawnColor);

    tap();
    ASSERT_EQ(placed().size(), 1u);
    const Transform& content = placed()[0]->transform();
    EXPECT_TRUE(math::approxEqual(content.position(), Vec3(1.65f, 1.5f, 0)));
    EXPECT_TRUE(math::approxEqual(content.rotation(), camera->rotation()));
    EXPECT_EQ(content.parent(), nullptr);
    EXPECT_EQ(place->lastPlaced(), &content.gameObject());
    EXPECT_EQ(place->currentState, PlaceObjectFrontCamera::State::Disabled);
    EXPECT_FALSE(preview().activeSelf());
}

TEST_F(PlacementTest, ATapInTheFrameThePreviewIsFirstShownPlacesNothing) {
    place->EnablePreview();
    engine.input().queueTouch(0, TouchPhase::Began, Vec2(540, 1170));
    frames();  // no cast has run yet: the verdict is still false
    EXPECT_TRUE(placed().empty());
    engine.input().queueTouch(0, TouchPhase::Ended, Vec2(540, 1170));
    frames();
    tap();
    EXPECT_EQ(placed().size(), 1u);
}

TEST_F(PlacementTest, OnlyTheFirstTouchBeginningPlaces) {
    showPreview();
    engine.input().queueTouch(3, TouchPhase::Began, Vec2(100, 100));
    frames();
    ASSERT_EQ(placed().size(), 1u);

    showPreview();  // the first finger stays down: held and moving do not place again
    engine.input().queueTouch(3, TouchPhase::Moved, Vec2(120, 100));
    frames(2);
    engine.input().queueTouch(4, TouchPhase::Began, Vec2(300, 300));  // index 1
    frames();
    engine.input().queueTouch(9, TouchPhase::Ended, Vec2(300, 300));  // a finger never down
    frames();
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_EQ(place->currentState, PlaceObjectFrontCamera::State::Preview);
}

TEST_F(PlacementTest, EventRunsBeforeTheContentWakesAndEachPlacementIsRecorded) {
    const std::size_t before = gm->planes.size();
    for (int i = 0; i < 2; ++i) {
        showPreview();
        tap();
    }
    ASSERT_EQ(placed().size(), 2u);
    for (PlacedProbe* probe : placed()) {
        EXPECT_GE(probe->eventsAtAwake, 1);
        EXPECT_GE(probe->eventsAtStart, 1);
    }
    ASSERT_EQ(gm->planes.size(), before + 2);
    EXPECT_EQ(gm->planes.back().get(), &placed()[1]->transform());
}

TEST_F(PlacementTest, APlaneStraightAheadBlocksAtAnyDistance) {
    box("Far plane", Vec3(0, 0, 40), "Plane");
    showPreview();
    EXPECT_FALSE(place->placementAllowed());
    EXPECT_EQ(tint(), place->cantSpawnColor);
    tap();
    EXPECT_TRUE(placed().empty());

    // Something else hit first allows placement, with the plane still behind it.
    box("Wall", Vec3(0, 0, 3), "Untagged");
    frames();
    EXPECT_TRUE(place->placementAllowed());
    EXPECT_EQ(tint(), place->availableSpawnColor);
    tap();
    EXPECT_EQ(placed().size(), 1u);
}

TEST_F(PlacementTest, WhileBlockedTheHintHangsUnderThePreviewFacingTheViewer) {
    SceneObject& hint = engine.createObject("Hint");
    place->blockedHint = Ref<SceneObject>(&hint);
    camera->setPosition(Vec3(0, 1.5f, 0));
    frames();
    EXPECT_FALSE(hint.activeSelf());  // no preview, no hint

    box("Plane ahead", Vec3(0, 1.5f, 3), "Plane");
    showPreview();
    ASSERT_FALSE(place->placementAllowed());
    EXPECT_TRUE(hint.activeSelf());
    // Its top edge just under the preview's lower edge (the preview is 0.32 m tall).
    const float top = 1.5f - 0.16f - PlaceObjectFrontCamera::kHintGap;
    EXPECT_TRUE(math::approxEqual(hint.transform().position(), Vec3(0, top, 0.5f)));
    EXPECT_TRUE(math::approxEqual(hint.transform().rotation(), camera->rotation()));

    turnCamera(90);  // away from the plane: allowed, and the hint goes
    frames();
    EXPECT_FALSE(hint.activeSelf());
    turnCamera(0);
    frames();
    EXPECT_TRUE(hint.activeSelf());

    // Placing hides the preview, and the hint stays hidden with it whatever lies ahead.
    turnCamera(90);
    frames();
    tap();
    ASSERT_EQ(placed().size(), 1u);
    turnCamera(0);
    frames(2);
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(PlacementTest, DebugBoxCastDrawsTheSweepToTheHitInTheVerdictsColour) {
    render::DebugLines& lines = render::DebugLines::setUp(engine);
    box("Table edge", Vec3(0, 0, 2), "Plane");  // front face at 1.95 m
    showPreview();
    auto drawn = lines.visible();
    ASSERT_EQ(drawn.size(), 32u);
    // The sweep runs from the camera to where the box touched the plane (its front at 1.95 m).
    const float swept = glm::length(drawn[0].end - drawn[0].start);
    EXPECT_NEAR(swept, 1.95f - PlaceObjectFrontCamera::kCastHalfDepth, 0.01f);
    const Color blocked = place->cantSpawnColor;
    EXPECT_EQ(drawn[0].color, Color(blocked.r, blocked.g, blocked.b, 1));

    // Nothing ahead: the sweep has the fixed length, in the free colour.
    turnCamera(180);
    frames();
    drawn = lines.visible();
    ASSERT_EQ(drawn.size(), 32u);
    EXPECT_NEAR(glm::length(drawn[0].end - drawn[0].start),
                PlaceObjectFrontCamera::kDebugMissLength, 1e-4f);
    EXPECT_EQ(drawn[0].color.g, place->availableSpawnColor.g);

    place->debugBoxCast = false;
    frames();
    EXPECT_TRUE(lines.visible().empty());
}

TEST_F(PlacementTest, IgnoreRaycastLayerIsNotCast) {
    box("Hidden plane", Vec3(0, 0, 2), "Plane").setLayer(Layers::kIgnoreRaycast);
    showPreview();
    EXPECT_TRUE(place->placementAllowed());
}

TEST_F(PlacementTest, ATouchOverUiFreezesTheWholeUpdate) {
    engine.find("EventSystem")->addComponent<ui::TouchInputModule>();
    SceneObject& canvasObject = engine.createObject("Overlay");
    canvasObject.addComponent<ui::Canvas>().renderMode = ui::RenderMode::ScreenSpaceOverlay;
    canvasObject.addComponent<ui::GraphicRaycaster>();
    SceneObject& button = engine.createObject("Button", &canvasObject.transform());
    button.addComponent<ui::Image>();
    button.getComponent<ui::RectTransform>()->sizeDelta = Vec2(400, 400);

    showPreview();
    const Vec3 shownAt = preview().transform().position();
    engine.input().queueTouch(0, TouchPhase::Began, Vec2(540, 1170));  // over the button
    box("Plane", Vec3(0, 0, 5), "Plane");
    turnCamera(30);
    frames(3);
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(math::approxEqual(preview().transform().position(), shownAt));
    EXPECT_EQ(tint(), place->availableSpawnColor);

    engine.input().queueTouch(0, TouchPhase::Ended, Vec2(540, 1170));
    frames(2);
    EXPECT_FALSE(math::approxEqual(preview().transform().position(), shownAt));
}

// A collider the camera's physics raycaster reaches is "under the finger" only when it takes
// pointer input: a detected wall far ahead (no handler) leaves the tap to placement, a page
// (a click handler) keeps it. The wall once swallowed every tap while the preview showed
// blue.
TEST_F(PlacementTest, ATapOnABareColliderPlacesAndOneOnAPageDoesNot) {
    engine.find("EventSystem")->addComponent<ui::TouchInputModule>();
    camera->gameObject().addComponent<ui::PhysicsRaycaster>();
    SceneObject& wall = box("Wall plane", Vec3(0, 0, 4), "Untagged");
    showPreview();
    ASSERT_TRUE(place->placementAllowed());
    tap();
    EXPECT_EQ(placed().size(), 1u);

    for (PlacedProbe* p : placed()) engine.destroyImmediate(p->gameObject());
    wall.addComponent<ClickTaker>();
    showPreview();
    ASSERT_TRUE(place->placementAllowed());
    tap();
    EXPECT_TRUE(placed().empty());
}

// A headset has one button and no screen to tap: while the gaze module points, the button
// places where the view is centred, unless the gaze rests on something that takes the press.
TEST_F(PlacementTest, WhileGazingTheButtonPlacesUnlessTheGazeIsOnAControl) {
    SceneObject& events = *engine.find("EventSystem");
    events.addComponent<gaze::NvrGazeInputModule>();
    camera->gameObject().addComponent<ui::PhysicsRaycaster>();
    SceneObject& control = box("Control", Vec3(0, 0, 3), "Untagged");
    control.addComponent<ui::Button>();
    frames(10);  // past the gaze module's hold-off
    turnCamera(90);
    showPreview();
    engine.input().queueMouseButton(0, true);
    frames();
    engine.input().queueMouseButton(0, false);
    frames();
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_TRUE(math::approxEqual(placed()[0]->transform().position(), Vec3(0.65f, 0, 0)));

    turnCamera(0);  // the gaze on the button: the press is the button's
    showPreview();
    frames(10);
    engine.input().queueMouseButton(0, true);
    frames();
    engine.input().queueMouseButton(0, false);
    frames();
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_EQ(place->currentState, PlaceObjectFrontCamera::State::Preview);
}

struct BadTap {
    std::string name;
    Vec2 screen;  // screen size
    Vec2 at;
    bool places;
};

void PrintTo(const BadTap& t, std::ostream* os) {
    *os << t.name;
}

class TapPositions : public PlacementTest, public ::testing::WithParamInterface<BadTap> {};

TEST_P(TapPositions, PlaceOnlyFromPointsOnTheScreen) {
    const BadTap& t = GetParam();
    engine.screen().setSize(static_cast<int>(t.screen.x), static_cast<int>(t.screen.y));
    showPreview();
    tap(t.at);
    EXPECT_EQ(placed().size(), t.places ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TapPositions,
    ::testing::Values(BadTap{"LowerLeftCorner", {1080, 2340}, {0, 0}, true},
                      BadTap{"UpperRightCorner", {1080, 2340}, {1079, 2339}, true},
                      BadTap{"LeftOfTheScreen", {1080, 2340}, {-1, 500}, false},
                      BadTap{"AboveTheScreen", {1080, 2340}, {500, 2340}, false},
                      BadTap{"ZeroSizeScreen", {0, 0}, {0, 0}, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace

}  // namespace hw::placement::test
