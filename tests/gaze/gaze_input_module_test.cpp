// The gaze input module's processing step: order of events and gaze-pointer calls, the
// distance filter, "VRMain", press / release / drag, deactivation and the screen centre.

#include "gaze/nvr_interactive_object.h"
#include "gaze/nvr_interactive_ui.h"
#include "gaze_fixture.h"
#include "platform/engine/layers.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selection_keeper.h"

namespace hw::gaze::test {
namespace {

using ui::EventKind;

// Within a step the pointer events come before the gaze pointer's calls, and in both groups the
// old object is left before the new one is entered.
TEST_F(GazeTest, MovingFromOneObjectToAnotherExitsBeforeItStartsInOneStep) {
    usePointer();
    SceneObject& a = box("A", {0, 0, 3});
    SceneObject& b = box("B", {2, 0, 3});
    recorder(a);
    recorder(b);
    step();
    EXPECT_EQ(take(), (Trace{"A.PointerEnter", "gaze.Start(Main Camera, A, i)"}));
    step();
    EXPECT_EQ(take(), (Trace{"gaze.Stay(Main Camera, A, i)"}));

    lookAt(b.transform().position());
    step();
    EXPECT_EQ(take(), (Trace{"A.PointerExit", "B.PointerEnter", "gaze.Exit(Main Camera, A)",
                             "gaze.Start(Main Camera, B, i)"}));

    // Looking at nothing: one exit, carrying no camera, then silence.
    lookAt({0, 0, -5});
    step();
    EXPECT_EQ(take(), (Trace{"B.PointerExit", "gaze.Exit(none, B)"}));
    // The exit is sent once; three further steps on nothing add no calls.
    step(3);
    EXPECT_EQ(take(), Trace{});
}

// The box is 0.5 deep and centred at z = 3, so its front face is at 2.75. The slight turn towards
// x = 0.1 makes the true distance about 2.7515, which the tolerance of 0.01 covers.
TEST_F(GazeTest, TheGazedPointIsWhereTheForwardAxisMeetsTheSurface) {
    usePointer();
    box("A", {0.1f, 0, 3});
    lookAt({0.1f, 0, 3});
    step();
    // The ray starts at the near plane, the hit distance is counted from there.
    const Vec3 expected = camera->transform().forward() * 2.75f;
    EXPECT_NEAR(glm::distance(pointer.lastPoint, expected), 0, 0.01f);
}

// One row of the distance filter. The two results are separate because they can differ: a plain
// object far away is gazed while the within-distance flag stays false.
struct FilterCase {
    const char* name;
    float distance;         // of the object's pivot from the camera
    float limit;            // the component's distance
    bool enabled;           // interactionEnabled
    bool onParent;          // the component sits on a parent of the hit object
    bool uiLayer;           // the hit object is on layer 5
    const char* component;  // "object", "ui" or ""
    // Expected: the hit object gets PointerEnter and becomes the current object.
    bool gazed;
    // Expected value of the module's interactiveObjectWithinDistance flag.
    bool withinDistance;
};

class DistanceFilter : public GazeTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(DistanceFilter, DecidesWhetherTheHitIsGazed) {
    const FilterCase& c = GetParam();
    usePointer();
    SceneObject& parent = engine.createObject("Parent");
    parent.transform().setPosition({0, 0, c.distance});
    SceneObject& hit = box("Hit", {0, 0, c.distance}, &parent.transform());
    if (c.uiLayer) hit.setLayer(Layers::kUI);
    recorder(hit);
    // The collider stays on `hit` in either case; only the place of the component changes, which
    // shows whether the filter searches upwards.
    SceneObject& carrier = c.onParent ? parent : hit;
    if (std::string(c.component) == "object") {
        auto& o = carrier.addComponent<NvrInteractiveObject>();
        o.distance = c.limit;
        o.interactionEnabled = c.enabled;
    } else if (std::string(c.component) == "ui") {
        // The `enabled` column is not applied here, so it has no effect in the "ui" rows.
        carrier.addComponent<NvrInteractiveUI>().distance = c.limit;
    }
    step();
    const Trace t = take();
    const bool entered = std::find(t.begin(), t.end(), "Hit.PointerEnter") != t.end();
    EXPECT_EQ(entered, c.gazed);
    EXPECT_EQ(module->interactiveObjectWithinDistance, c.withinDistance);
    // The event system's answer, here for id 42, has to agree with whether the hit was gazed.
    EXPECT_EQ(eventSystem->isPointerOverGameObject(42), c.gazed);
    EXPECT_EQ(module->GetCurrentObject() != nullptr, c.gazed);
}

// The limit is inclusive and measured to the pivot: at 5.01 the box's front face is at 4.76, yet
// the object is refused. A plain object needs no component, but one on the UI layer needs an
// NvrInteractiveUI within reach. That component has no effect on another layer, and a component on
// the parent does not count for either kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceFilter,
    ::testing::Values(
        FilterCase{"ObjectAtLimit", 5.0f, 5, true, false, false, "object", true, true},
        FilterCase{"ObjectJustBeyond", 5.01f, 5, true, false, false, "object", false, false},
        FilterCase{"ObjectNearButDisabled", 1, 5, false, false, false, "object", false, false},
        FilterCase{"ObjectNegativeLimit", 1, -1, true, false, false, "object", false, false},
        FilterCase{"PlainObjectFarAway", 50, 0, true, false, false, "", true, false},
        FilterCase{"UiLayerWithout", 1, 0, true, false, true, "", false, false},
        FilterCase{"UiLayerWithUi", 4, 5, true, false, true, "ui", true, true},
        FilterCase{"UiLayerBeyondUi", 6, 5, true, false, true, "ui", false, false},
        FilterCase{"UiOnOtherLayerIgnored", 6, 5, true, false, false, "ui", true, false},
        FilterCase{"ObjectOnParentIgnored", 8, 5, true, true, false, "object", true, false},
        FilterCase{"UiOnParentStillNeeded", 1, 5, true, true, true, "ui", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GazeTest, ADroppedTargetGetsExitAndAFreshRecordThatForgetsThePress) {
    SceneObject& a = box("A", {0, 0, 3});
    auto& interactive = a.addComponent<NvrInteractiveObject>();
    recorder(a);
    press();
    EXPECT_EQ(take(), (Trace{"A.PointerEnter", "A.PointerDown", "A.InitializePotentialDrag"}));
    // Kept only to compare addresses. The record may be gone after the next step, so it must not
    // be read through.
    const ui::PointerEventData* before = module->pointerData();
    interactive.distance = 2;  // now out of reach
    step();
    EXPECT_EQ(take(), Trace{"A.PointerExit"});
    // A new record replaces the old one, and with it go the press target and the click
    // eligibility. That is why the later release reaches nobody.
    EXPECT_NE(module->pointerData(), before);
    EXPECT_FALSE(module->pointerData()->eligibleForClick);
    EXPECT_FALSE(eventSystem->isPointerOverGameObject());
    // Ten steps are 200 ms, so the silence after the release is not just a click still being held
    // back.
    step(10);
    release();
    EXPECT_EQ(take(), Trace{});  // no up, no click
}

TEST_F(GazeTest, VRMainGivesWayToTheSecondHitWhenThereIsOne) {
    usePointer();
    SceneObject& vr = box("VRMain", {0, 0, 2});
    recorder(vr);
    step();
    // Alone, it stays the hit.
    EXPECT_EQ(take(), (Trace{"VRMain.PointerEnter", "gaze.Start(Main Camera, VRMain, i)"}));
    // Behind is now the second hit and takes VRMain's place before the distance filter runs. At 4
    // away with a limit of 3 it is refused, so nothing is gazed and VRMain does not come back as a
    // fallback.
    SceneObject& behind = box("Behind", {0, 0, 4});
    behind.addComponent<NvrInteractiveObject>().distance = 3;  // the filter sees Behind
    recorder(behind);
    step();
    EXPECT_EQ(take(), (Trace{"VRMain.PointerExit", "gaze.Exit(none, VRMain)"}));
    // With a limit of 5 the same object passes and is entered, though VRMain still stands in front
    // of it.
    behind.getComponent<NvrInteractiveObject>()->distance = 5;
    step();
    EXPECT_EQ(take(), (Trace{"Behind.PointerEnter", "gaze.Start(Main Camera, Behind, i)"}));
}

// A release that comes too soon after the press is held back, not lost. Its events arrive once
// clickTime has passed since the press.
TEST_F(GazeTest, PressAndReleaseWithin50MsClickAtTheFirstStepAfterTheHoldOff) {
    usePointer();
    SceneObject& a = box("A", {0, 0, 3});
    recorder(a);
    step();
    // Drops the enter events, so the next trace starts with the press.
    take();
    press();
    EXPECT_EQ(take(), (Trace{"gaze.Stay(Main Camera, A, i)", "A.PointerDown",
                             "A.InitializePotentialDrag", "gaze.TriggerStart(Main Camera)"}));
    const double pressedAt = engine.time().unscaledTime;
    release();  // 20 ms later
    int steps = 0;
    // The cap of 20 steps makes a click that never comes fail the test instead of hanging it.
    while (std::find(trace.begin(), trace.end(), "A.PointerClick") == trace.end() && steps < 20) {
        step();
        ++steps;
    }
    // The lower bound allows for rounding in the summed time. The upper bound is one and a half
    // steps, 30 ms, past clickTime: a step can only notice that the time is up when it runs.
    EXPECT_GE(engine.time().unscaledTime - pressedAt, NvrGazeInputModule::clickTime - 1e-6);
    EXPECT_LT(engine.time().unscaledTime - pressedAt, NvrGazeInputModule::clickTime + 1.5 * kDt);
    Trace t = take();
    // The number of Stay calls depends on how many steps the wait took, so they are removed before
    // the order is compared.
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const std::string& s) { return s.starts_with("gaze.Stay"); }),
            t.end());
    EXPECT_EQ(t, (Trace{"gaze.TriggerEnd(Main Camera)", "A.PointerUp", "A.PointerClick"}));
    // The click resets the count and the time.
    EXPECT_EQ(module->pointerData()->clickCount, 0);
    EXPECT_EQ(module->pointerData()->clickTime, 0);
}

// The gaze pointer hears of the trigger even without a target, but with no camera. No PointerDown
// or PointerUp is sent.
TEST_F(GazeTest, PressOnNothingStillTellsThePointerAndReleasesToNoTarget) {
    usePointer();
    press();
    EXPECT_EQ(take(), Trace{"gaze.TriggerStart(none)"});
    step(5);
    release();
    EXPECT_EQ(take(), Trace{"gaze.TriggerEnd(none)"});
}

// The head turns a little each held step (the gaze stays on the element).
class GazeDrag : public GazeTest {
protected:
    // Multiplying on the right turns the camera about its own y axis. One step follows each turn,
    // so each step sees a fresh head movement.
    void holdAndTurn(int steps, float degreesPerStep) {
        for (int i = 0; i < steps; ++i) {
            camera->transform().setRotation(camera->transform().rotation() *
                                            math::angleAxis(degreesPerStep, Vec3(0, 1, 0)));
            step();
        }
    }
};

// Three turns of 0.5 degrees shift the gaze by about 0.07 at the box's face, well inside its half
// width of 0.25. The first moving step sends both BeginDrag and Drag, which gives three Drags in
// three steps.
TEST_F(GazeDrag, PressTargetThatAlsoDragsKeepsItsClickAndGetsNoDrop) {
    SceneObject& a = box("A", {0, 0, 3});
    recorder(a);
    press();
    take();
    holdAndTurn(3, 0.5f);
    EXPECT_EQ(take(), (Trace{"A.BeginDrag", "A.Drag", "A.Drag", "A.Drag"}));
    release();
    step(5);
    // The press and drag targets are the same object, so the press survives the drag and still
    // clicks. Neither Drop nor EndDrag appears in the trace.
    EXPECT_EQ(take(), (Trace{"A.PointerUp", "A.PointerClick"}));
}

// The child takes the press and the parent takes the drag. When the drag begins, the child gets
// its PointerUp at once, between the parent's BeginDrag and first Drag, and loses the click.
TEST_F(GazeDrag, ParentDragTargetTakesThePressAtTheFirstMovingStep) {
    SceneObject& parent = engine.createObject("Parent");
    auto& parentRecorder = parent.addComponent<PickyRecorder>();
    parentRecorder.trace = &trace;
    parentRecorder.kinds = {EventKind::InitializePotentialDrag, EventKind::BeginDrag,
                            EventKind::Drag, EventKind::EndDrag, EventKind::Drop};
    SceneObject& child = box("Child", {0, 0, 3}, &parent.transform());
    auto& childRecorder = child.addComponent<PickyRecorder>();
    childRecorder.trace = &trace;
    childRecorder.kinds = {EventKind::PointerDown, EventKind::PointerUp, EventKind::PointerClick};
    press();
    EXPECT_EQ(take(), (Trace{"Child.PointerDown", "Parent.InitializePotentialDrag"}));
    holdAndTurn(2, 0.5f);
    EXPECT_EQ(take(), (Trace{"Parent.BeginDrag", "Child.PointerUp", "Parent.Drag", "Parent.Drag"}));
    release();
    step(5);
    // The press is gone: up to no target, no click; drop goes up from the gazed child.
    EXPECT_EQ(take(), (Trace{"Parent.Drop", "Parent.EndDrag"}));
}

// Holding for 30 steps, 600 ms, is not enough to drag; the head has to move.
TEST_F(GazeDrag, AStillHeadNeverDrags) {
    SceneObject& a = box("A", {0, 0, 3});
    recorder(a);
    press();
    take();
    step(30);
    EXPECT_EQ(take(), Trace{});
    EXPECT_FALSE(module->pointerData()->dragging);
}

// Disabling the module settles everything still open at once, with no further step: the gaze ends,
// the held press is released with its click, then the hover and the selection go.
TEST_F(GazeTest, DeactivationDuringAPressEndsGazeThenReleasesThenExitsAndDeselects) {
    usePointer();
    SceneObject& a = box("A", {0, 0, 3});
    recorder(a);
    eventSystem->setSelected(&a);
    press();
    take();
    module->setEnabled(false);
    EXPECT_EQ(take(),
              (Trace{"gaze.Exit(Main Camera, A)", "gaze.Disabled", "gaze.TriggerEnd(Main Camera)",
                     "A.PointerUp", "A.PointerClick", "A.PointerExit", "A.Deselect"}));
    // The record is dropped as well, so code that reads pointerData() must expect null while the
    // module is off.
    EXPECT_EQ(module->pointerData(), nullptr);
    EXPECT_FALSE(eventSystem->isPointerOverGameObject());
}

TEST_F(GazeTest, LookingAwayFromTheSelectedObjectDeselectsIt) {
    SceneObject& a = box("A", {0, 0, 3});
    recorder(a);
    // A is gazed before it is selected, so the next step shows that a selection under the gaze is
    // kept.
    step();
    eventSystem->setSelected(&a);
    take();
    step();
    EXPECT_EQ(eventSystem->selected(), &a);
    lookAt({0, 0, -3});
    step();
    EXPECT_EQ(take(), (Trace{"A.PointerExit", "A.Deselect"}));
    EXPECT_EQ(eventSystem->selected(), nullptr);
}

// Typing by gaze: the eyes leave the address field for the keys. A field being edited stays
// selected while the gaze is elsewhere, on the keyboard (a selection keeper) too; a press
// away from both ends the edit, as a tap does.
TEST_F(GazeTest, AFieldBeingEditedKeepsTheSelectionUntilAPressElsewhere) {
    SceneObject& fieldObject = box("Field", {0, 0, 3});
    auto& field = fieldObject.addComponent<ui::InputField>();
    SceneObject& keys = box("Keys", {0, -1, 3});
    keys.addComponent<ui::SelectionKeeper>();
    box("Elsewhere", {1, 0, 3});
    step();
    field.activateInputField();
    ASSERT_TRUE(field.isFocused());
    // Looks at nothing, at the keyboard and at an unrelated box in turn. Without a press none of
    // them may end the edit.
    for (const Vec3& gaze : {Vec3(0, 0, -3), Vec3(0, -1, 3), Vec3(1, 0, 3)}) {
        lookAt(gaze);
        step(3);
        EXPECT_EQ(eventSystem->selected(), &fieldObject) << math::toString(gaze);
        EXPECT_TRUE(field.isFocused());
    }
    lookAt({0, -1, 3});
    press();  // on the keyboard: still editing
    release();
    EXPECT_TRUE(field.isFocused());
    lookAt({1, 0, 3});
    // Lets the hold-off from the press on the keyboard run out, so the next press counts as a new
    // one.
    step(10);
    press();
    release();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(eventSystem->selected(), nullptr);
}

// The module finds its camera by the tag. Without one, even the press and the steps after it
// produce no events.
TEST_F(GazeTest, NoMainCameraMeansNoStepAtAll) {
    SceneObject& a = box("A", {0, 0, 3});
    recorder(a);
    camera->gameObject().setTag("Untagged");
    press();
    step(10);
    EXPECT_EQ(take(), Trace{});
}

// A rotation of NaN must not leak into the pointer's delta or start a drag, although the press is
// still held.
TEST_F(GazeTest, ABrokenCameraRotationIsNoHeadMovement) {
    SceneObject& a = box("A", {0, 0, 3});
    recorder(a);
    press();
    take();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    camera->transform().setRotation(Quat(nan, nan, nan, nan));
    step(3);
    EXPECT_FALSE(module->pointerData()->dragging);
    EXPECT_EQ(module->pointerData()->delta, Vec2(0));
}

// One row for the screen centre: the screen size, whether XR is on, the eye texture size, and the
// centre expected from them.
struct CentreCase {
    const char* name;
    Vec2i screen;
    bool xr;
    Vec2i eye;
    Vec2 centre;
};

class ScreenCentre : public GazeTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(ScreenCentre, IsTheViewCentre) {
    const CentreCase& c = GetParam();
    engine.screen().setSize(c.screen.x, c.screen.y);
    engine.screen().xr = {c.xr, c.eye.x, c.eye.y};
    step();
    EXPECT_EQ(module->centerOfScreen(), c.centre);
    // The pointer record has to carry the same point, since the two are stored separately.
    EXPECT_EQ(module->pointerData()->position, c.centre);
}

// Without XR the halves are whole pixels: 1081 / 2 gives 540 and 2341 / 2 gives 1170. With XR the
// eye texture replaces the screen and the fraction stays: 1281 / 2 gives 640.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenCentre,
    ::testing::Values(CentreCase{"OddPhone", {1081, 2341}, false, {}, {540, 1170}},
                      CentreCase{"EyeTexture", {2560, 1440}, true, {1281, 1440}, {640.5f, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

// The centre has to be worked out again as the size changes; a value kept from the first step
// would fail after the turn.
TEST_F(GazeTest, TheCentreFollowsAResizeAndATurnOfThePhone) {
    engine.screen().setSize(1080, 2340);
    step();
    EXPECT_EQ(module->centerOfScreen(), Vec2(540, 1170));
    engine.screen().setSize(2340, 1080);  // turned to landscape
    step();
    EXPECT_EQ(module->centerOfScreen(), Vec2(1170, 540));
    EXPECT_EQ(module->pointerData()->position, Vec2(1170, 540));
    // XR takes over from the 2340 x 1080 screen: half of 1000 x 800 is (500, 400).
    engine.screen().xr = {true, 1000, 800};
    step();
    EXPECT_EQ(module->centerOfScreen(), Vec2(500, 400));
}

// x is the angle in the horizontal plane and y the elevation. Ahead is pi/2, left is pi and behind
// is -pi/2, so the jump in the angle lies behind the viewer.
TEST(GazeSpherical, PolarAngleRunsFromMinusHalfPiToThreeHalvesPi) {
    const Vec2 ahead = NvrGazeInputModule::NormalizedCartesianToSpherical({0, 0, 1});
    EXPECT_NEAR(ahead.x, math::kPi / 2, 1e-6f);
    EXPECT_NEAR(ahead.y, 0, 1e-6f);
    const Vec2 left = NvrGazeInputModule::NormalizedCartesianToSpherical({-2, 0, 0});
    EXPECT_NEAR(left.x, math::kPi, 1e-6f);
    const Vec2 behind = NvrGazeInputModule::NormalizedCartesianToSpherical({0, 0, -1});
    EXPECT_NEAR(behind.x, -math::kPi / 2, 1e-6f);
    // The input has length 3, so it must be scaled to unit length before the elevation is taken. x
    // is not checked, as straight up has no horizontal direction.
    const Vec2 up = NvrGazeInputModule::NormalizedCartesianToSpherical({0, 3, 0});
    EXPECT_NEAR(up.y, math::kPi / 2, 1e-6f);
}

}  // namespace
}  // namespace hw::gaze::test
