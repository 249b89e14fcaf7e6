// Dispatch, exit/enter handling, press/click/drag sequences of the touch module, raycast
// order, selection, and robustness against destroyed targets and throwing handlers.
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/button_click.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/physics_raycaster.h"
#include "ui_fixture.h"

namespace hw::ui::test {
namespace {

using PointerEvents = UiTest;

// Drives simulated mouse and touch input through the event system and checks which objects receive
// which events, and in what order. Recorder components append entries such as "A.PointerEnter" to
// one shared trace; take() hands that trace over and empties it, so an expectation covers only
// what happened since the previous take(). Press, drag and hover tests go through the input
// module, while raycast and dispatch tests fill in event data by hand and call raycastAll, execute
// or handlerFor directly. A recorder has to be attached before the input whose events it should
// catch.
TEST_F(PointerEvents, MovingBetweenSiblingsExitsOneAndEntersTheOther) {
    auto& panel = image("Panel", *canvasObject, {0, 0}, {200, 200});
    auto& a = image("A", panel, {-50, 0});
    auto& b = image("B", panel, {50, 0});
    recorder(panel), recorder(a), recorder(b);

    moveMouse(screenOf({-50, 0}));
    EXPECT_EQ(take(), (Trace{"A.PointerEnter", "Panel.PointerEnter"}));
    moveMouse(screenOf({50, 0}));
    // Panel is an ancestor of both images, so the pointer never leaves it and it gets neither an
    // exit nor an enter. Only the part of the hierarchy that differs between the old and the new
    // target is notified.
    EXPECT_EQ(take(), (Trace{"A.PointerExit", "B.PointerEnter"}));
    // The panel is 200 units high and centred, so it reaches y = 100; a point at y = 80 is still
    // on it but clear of both children.
    moveMouse(screenOf({0, 80}));  // onto the panel itself
    EXPECT_EQ(take(), (Trace{"B.PointerExit"}));
    moveMouse(screenOf({-50, 0}));  // from the parent into a child
    EXPECT_EQ(take(), (Trace{"A.PointerEnter"}));
    moveMouse({5, 5});  // off the canvas: everything exits, child first
    EXPECT_EQ(take(), (Trace{"A.PointerExit", "Panel.PointerExit"}));
    EXPECT_FALSE(module->pointerData()->enterTarget);
}

TEST_F(PointerEvents, TapRaisesDownUpAndClickOnThePressedObject) {
    auto& button = image("Button", *canvasObject);
    recorder(button);
    tap(kCentre);
    // The click comes after the up, and the tap ends with an exit because nothing hovers once it
    // is over. A press() and release() pair leaves the pointer over its target instead, as the
    // drag tests show by having no exit after the release.
    EXPECT_EQ(take(),
              (Trace{"Button.PointerEnter", "Button.PointerDown", "Button.InitializePotentialDrag",
                     "Button.PointerUp", "Button.PointerClick", "Button.PointerExit"}));
}

TEST_F(PointerEvents, ReleaseOverAnotherObjectGivesNoClick) {
    auto& a = image("A", *canvasObject, {-50, 0});
    auto& b = image("B", *canvasObject, {50, 0});
    recorder(a), recorder(b);
    press(screenOf({-50, 0}));
    release(screenOf({50, 0}));
    // Only the entries that matter are counted, so this test does not depend on the enter, exit
    // and drag events that the same movement also raises.
    const Trace t = take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "A.PointerUp"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "A.PointerClick"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "B.PointerClick"), 0);
}

TEST_F(PointerEvents, AnAbandonedPressGivesNoClickDragOrDrop) {
    auto& button = image("Button", *canvasObject, {-50, 0});
    auto& target = image("Target", *canvasObject, {50, 0});
    recorder(button), recorder(target);
    press(screenOf({-50, 0}));
    eventSystem->abandonPress();  // a mode took this press
    // abandonPress() sends the up at once, without a further frame, so the pressed object is not
    // left thinking it is held.
    EXPECT_EQ(take().back(), "Button.PointerUp");
    moveMouse(screenOf({0, 0}));
    // The release goes back to the object that was pressed. Without the abandoned press this would
    // be the place where a click could still come.
    release(screenOf({-50, 0}));
    for (const std::string& entry : take()) {
        EXPECT_EQ(entry.find("Click"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("Drag"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("Drop"), std::string::npos) << entry;
    }
    tap(screenOf({-50, 0}));  // the next press is a click again
    const Trace t = take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "Button.PointerClick"), 1);
}

// Whether ButtonClick is enabled counts at the moment of the release, not at the press. Both
// directions are checked: off then on gives a click, on then off gives none.
TEST_F(PointerEvents, AButtonSwitchedOnDuringThePressTakesTheClickAtTheRelease) {
    auto& o = image("Button", *canvasObject);
    auto& click = o.addComponent<ButtonClick>();
    int clicks = 0;
    const Connection connection = click.onClick.subscribe([&] { ++clicks; });
    click.setEnabled(false);
    press(kCentre);
    click.setEnabled(true);  // given back by this very press
    release(kCentre);
    EXPECT_EQ(clicks, 1);

    press(kCentre);
    click.setEnabled(false);  // switched off while held: no click
    release(kCentre);
    // The count is cumulative, so an unchanged 1 means that the second press added nothing.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, DragSequenceWithThreshold) {
    auto& source = image("Source", *canvasObject, {-50, 0});
    auto& target = image("Target", *canvasObject, {50, 0});
    recorder(source), recorder(target);
    const Vec2 start = screenOf({-50, 0});

    press(start);
    // Discards the enter, down and potential-drag entries so that the next expectations hold only
    // what the moves cause.
    take();
    moveMouse(start + Vec2(6, 0));  // below the 10 pixel threshold
    EXPECT_EQ(take(), Trace{});
    moveMouse(start + Vec2(12, 0));
    // At 12 pixels from the press point the drag starts, and the same move already delivers the
    // first Drag after BeginDrag.
    EXPECT_EQ(take(), (Trace{"Source.BeginDrag", "Source.Drag"}));
    moveMouse(screenOf({50, 0}));
    // Hover changes are raised before the drag event of the same move, and the drag keeps going to
    // Source although the pointer is now over Target.
    EXPECT_EQ(take(), (Trace{"Source.PointerExit", "Target.PointerEnter", "Source.Drag"}));
    release(screenOf({50, 0}));
    // The target gets its Drop before the source gets EndDrag, so a source can still see in
    // EndDrag what the drop did. No click follows a drag.
    EXPECT_EQ(take(), (Trace{"Source.PointerUp", "Target.Drop", "Source.EndDrag"}));
}

TEST_F(PointerEvents, DragTakesThePressFromAChildWithoutDragHandler) {
    // The child takes pointer-down and click only; its parent takes the drag.
    struct Clickable : Behaviour, PointerDownHandler, PointerUpHandler, PointerClickHandler {
        // Points at the same trace that the recorders write to, so the child's short entries and
        // the parent's events appear in one common order. The handlers use it unchecked, so it has
        // to be set before the first press.
        Trace* trace = nullptr;
        void handlePointerDown(PointerEventData&) override { trace->push_back("down"); }
        void handlePointerUp(PointerEventData&) override { trace->push_back("up"); }
        void handlePointerClick(PointerEventData&) override { trace->push_back("click"); }
    };
    auto& parent = image("Parent", *canvasObject, {0, 0}, {200, 200});
    auto& child = image("Child", parent);
    recorder(parent);
    child.addComponent<Clickable>().trace = &trace;

    press(kCentre);
    moveMouse(kCentre + Vec2(20, 0));
    release(kCentre + Vec2(20, 0));
    // The child is sent its up between the parent's BeginDrag and first Drag, that is when the
    // drag begins and not at the release. It loses the press there, which is why no "click"
    // follows even though the pointer is released over the same hierarchy.
    EXPECT_EQ(take(),
              (Trace{"Parent.PointerEnter", "down", "Parent.InitializePotentialDrag",
                     "Parent.BeginDrag", "up", "Parent.Drag", "Parent.Drop", "Parent.EndDrag"}));
}

TEST_F(PointerEvents, ButtonInFrontOfPanelOnOneCanvasIsHitFirst) {
    auto& panel = image("Panel", *canvasObject, {0, 0}, {200, 200});
    image("Button", panel);
    // Event data made by hand: raycastAll needs only the position here, so the hits can be
    // examined without running the input module or raising events.
    PointerEventData pointer(eventSystem);
    pointer.position = kCentre;
    std::vector<RaycastResult> hits;
    eventSystem->raycastAll(pointer, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject()->name(), "Button");
    EXPECT_EQ(hits[1].gameObject()->name(), "Panel");
    EXPECT_EQ(hits[0].eventCamera(), camera);
    // The hit point lies on the canvas plane, 2 units in front of the camera along z.
    EXPECT_NEAR(hits[0].worldPosition.z, 2.0f, 1e-4f);
}

TEST_F(PointerEvents, NearerCanvasComesFirstAndBackFacesAndTargetsOffAreSkipped) {
    auto& far = image("Far", *canvasObject);
    auto& nearCanvas = engine.createObject("NearCanvas");
    nearCanvas.transform().setPosition({0, 0, 1});
    nearCanvas.transform().setLocalScale(Vec3(0.01f));
    nearCanvas.addComponent<Canvas>();
    nearCanvas.addComponent<GraphicRaycaster>();
    auto& nearImage = image("Near", nearCanvas);
    auto& hidden = image("NoTarget", nearCanvas);
    hidden.getComponent<Image>()->raycastTarget = false;
    auto& reversed = image("Reversed", nearCanvas);
    // Turned half way round its vertical axis, so it shows its back to the camera. Of the four
    // images under the pointer, this one and the one with raycastTarget off must be missing, which
    // leaves two hits.
    reversed.transform().setLocalRotation(math::euler(0, 180, 0));

    PointerEventData pointer(eventSystem);
    pointer.position = kCentre;
    std::vector<RaycastResult> hits;
    eventSystem->raycastAll(pointer, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject(), &nearImage);
    EXPECT_EQ(hits[1].gameObject(), &far);
    EXPECT_LT(hits[0].distance, hits[1].distance);

    // Nothing behind the camera.
    canvasObject->transform().setPosition({0, 0, -2});
    nearCanvas.setActive(false);
    // The vector still holds the two earlier hits when it is passed in, so an empty result also
    // shows that raycastAll replaces the old contents rather than adding to them.
    eventSystem->raycastAll(pointer, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PointerEvents, ColliderAndCanvasAreOrderedByDistance) {
    physics::PhysicsWorld::setUp(engine);
    auto& raycaster = camera->gameObject().addComponent<PhysicsRaycaster>();
    image("Panel", *canvasObject);  // at 2 m
    auto& box = engine.createObject("Box");
    box.addComponent<physics::BoxCollider>();
    box.transform().setPosition({0, 0, 1});  // front face at 0.5 m

    PointerEventData pointer(eventSystem);
    pointer.position = kCentre;
    std::vector<RaycastResult> hits;
    eventSystem->raycastAll(pointer, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject(), &box);
    EXPECT_EQ(hits[0].eventCamera(), camera);
    EXPECT_NEAR(hits[0].worldPosition.z, 0.5f, 1e-3f);
    EXPECT_EQ(hits[1].gameObject()->name(), "Panel");

    box.transform().setPosition({0, 0, 4});  // now behind the canvas
    // No frame is run between moving the box and asking again, so the physics query has to take
    // account of the new transform by itself. The front face is now at 3.5, behind the canvas at
    // 2.
    eventSystem->raycastAll(pointer, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject()->name(), "Panel");

    raycaster.eventMask = LayerMask::everything();
    // Clearing bit 0 excludes layer 0 and keeps the other layers. The mask belongs to the physics
    // raycaster, so the panel on the canvas is still hit.
    raycaster.eventMask.value &= ~1;  // the box's layer 0 is no longer hit
    eventSystem->raycastAll(pointer, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject()->name(), "Panel");
}

TEST_F(PointerEvents, OverlayCanvasIsHitBeforeWorldCanvases) {
    image("World", *canvasObject);
    auto& overlay = engine.createObject("Overlay");
    auto& c = overlay.addComponent<Canvas>();
    c.renderMode = RenderMode::ScreenSpaceOverlay;
    c.referencePixelSize = {500, 500};  // screen is twice that: 2 pixels per canvas unit
    overlay.addComponent<GraphicRaycaster>();
    auto& prompt = image("Prompt", overlay, {0, 200}, {100, 50});
    step();

    PointerEventData pointer(eventSystem);
    std::vector<RaycastResult> hits;
    pointer.position = kCentre;
    eventSystem->raycastAll(pointer, hits);
    // The prompt's centre is 200 units, or 400 pixels, above the middle of the screen, so it
    // covers y from 850 to 950. At the centre the overlay has no element to hit, and the world
    // canvas gets the pointer.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject()->name(), "World");

    // Offsets of 90 and 40 from the prompt's centre stay within its half size of 100 by 50 pixels,
    // near the corner, so a wrong scale would miss.
    pointer.position = {500 + 90, 500 + 400 + 40};  // inside the prompt's 200 x 100 pixels
    eventSystem->raycastAll(pointer, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject(), &prompt);
    // An overlay is drawn straight to the screen, so its hits carry no camera; code that uses
    // eventCamera() has to allow for null.
    EXPECT_EQ(hits[0].eventCamera(), nullptr);
}

// An anchored element keeps its place at a corner of an overlay when the screen turns: it is
// hit there in portrait and in landscape, and an element on a nested rect follows its parent.
TEST_F(PointerEvents, AnchoredOverlayElementsFollowTheScreensCorners) {
    auto& overlay = engine.createObject("Overlay");
    auto& c = overlay.addComponent<Canvas>();
    c.renderMode = RenderMode::ScreenSpaceOverlay;
    overlay.addComponent<GraphicRaycaster>();
    auto& panel = image("Panel", overlay, {0, 0}, {200, 100});
    RectTransform& pr = *rectTransformOf(panel);
    pr.anchor = {1, 1};  // top right, 10 units in from both edges
    // With the pivot at the top right as well, anchoredPosition moves the panel's own top-right
    // corner, so -10 on both axes is exactly the margin. A centred pivot would push half the panel
    // off the screen.
    pr.pivot = {1, 1};
    pr.anchoredPosition = {-10, -10};
    auto& button = image("Button", panel, {0, 0}, {40, 20});
    rectTransformOf(button)->anchor = {0, 0};  // the panel's bottom-left corner
    rectTransformOf(button)->anchoredPosition = {30, 20};

    struct Case {
        Vec2i screen;
    };
    // One tall and one wide screen, with the same offsets from the top-right corner. The button's
    // centre is at corner minus (180, 90): (360, 1080) on the first screen and (1100, 630) on the
    // second.
    for (const Case& k : {Case{{540, 1170}}, Case{{1280, 720}}}) {
        engine.screen().setSize(k.screen.x, k.screen.y);
        step();
        const Vec2 corner(float(k.screen.x), float(k.screen.y));
        PointerEventData pointer(eventSystem);
        std::vector<RaycastResult> hits;
        pointer.position = corner - Vec2(15, 15);  // just inside the panel's top-right corner
        eventSystem->raycastAll(pointer, hits);
        ASSERT_FALSE(hits.empty()) << k.screen.x;
        EXPECT_EQ(hits[0].gameObject(), &panel);
        pointer.position = corner - Vec2(5, 5);  // the margin
        eventSystem->raycastAll(pointer, hits);
        EXPECT_TRUE(hits.empty()) << k.screen.x;
        // The button's centre: the panel's bottom-left corner (200 by 100 from the top right,
        // less the margin) plus its offset.
        pointer.position = corner - Vec2(210, 110) + Vec2(30, 20);
        eventSystem->raycastAll(pointer, hits);
        ASSERT_FALSE(hits.empty()) << k.screen.x;
        EXPECT_EQ(hits[0].gameObject(), &button);
    }
}

TEST_F(PointerEvents, SetSelectedSendsDeselectBeforeSelect) {
    auto& a = engine.createObject("A");
    auto& b = engine.createObject("B");
    recorder(a), recorder(b);
    eventSystem->setSelected(&a);
    eventSystem->setSelected(&a);  // already selected: nothing
    eventSystem->setSelected(&b);
    eventSystem->setSelected(nullptr);
    // Moving the selection from A to B ends A's selection first, and selecting null only
    // deselects.
    EXPECT_EQ(take(), (Trace{"A.Select", "A.Deselect", "B.Select", "B.Deselect"}));
    EXPECT_EQ(eventSystem->selected(), nullptr);
}

TEST_F(PointerEvents, SelectingFromASelectHandlerIsIgnored) {
    auto& a = engine.createObject("A");
    auto& b = engine.createObject("B");
    recorder(a).onEvent = [&](EventKind k) {
        // Calls setSelected() again while the outer call is still sending Select. The nested
        // request is dropped and logged rather than queued, so A stays selected and B hears
        // nothing.
        if (k == EventKind::Select) eventSystem->setSelected(&b);
    };
    recorder(b);
    eventSystem->setSelected(&a);
    EXPECT_EQ(eventSystem->selected(), &a);
    EXPECT_EQ(take(), (Trace{"A.Select"}));
    EXPECT_EQ(engine.log().countContaining("while already selecting"), 1u);
}

TEST_F(PointerEvents, PressOutsideTheSelectedObjectClearsTheSelection) {
    auto& a = image("A", *canvasObject);
    auto& elsewhere = engine.createObject("Elsewhere");
    recorder(elsewhere);
    eventSystem->setSelected(&elsewhere);
    // Drops the Select entry caused by the setup.
    take();
    press(kCentre);
    EXPECT_EQ(eventSystem->selected(), nullptr);
    // A has no recorder, so only the object losing the selection shows up in the trace.
    EXPECT_EQ(take(), (Trace{"Elsewhere.Deselect"}));
    (void)a;
}

TEST_F(PointerEvents, PointerOverQueryFollowsTheHitAndThePointerId) {
    image("A", *canvasObject);
    engine.input().queueTouch(3, TouchPhase::Began, kCentre);
    step();
    EXPECT_TRUE(eventSystem->isPointerOverGameObject(3));
    // The query is kept per pointer id: a touch with id 3 says nothing about id 0.
    EXPECT_FALSE(eventSystem->isPointerOverGameObject(0));
    engine.input().queueTouch(3, TouchPhase::Moved, {5, 5});
    step();
    EXPECT_FALSE(eventSystem->isPointerOverGameObject(3));
    engine.input().queueTouch(3, TouchPhase::Moved, kCentre);
    step();
    EXPECT_TRUE(eventSystem->isPointerOverGameObject(3));
    engine.input().queueTouch(3, TouchPhase::Ended, kCentre);
    step();
    // The touch ends over the image, yet the answer is false, because an ended touch no longer
    // counts as a pointer over something.
    EXPECT_FALSE(eventSystem->isPointerOverGameObject(3));
}

TEST_F(PointerEvents, HierarchyDispatchFindsTheNearestHandler) {
    auto& root = engine.createObject("Root");
    auto& mid = engine.createObject("Mid", &root.transform());
    auto& leaf = engine.createObject("Leaf", &mid.transform());
    recorder(root);
    PointerEventData e(eventSystem);
    // Only Root has a handler, so the search has to climb from Leaf through Mid. handlerFor() just
    // finds the object; executeHierarchy() also calls the handler and returns the object that took
    // the event.
    EXPECT_EQ(handlerFor(&leaf, EventKind::PointerClick), &root);
    EXPECT_EQ(executeHierarchy(&leaf, e, EventKind::PointerClick), &root);
    EXPECT_EQ(handlerFor(nullptr, EventKind::PointerClick), nullptr);
    // A disabled component does not count as a handler, so the search finds nothing and execute()
    // returns false. The trace therefore keeps the single click from before.
    root.getComponent<Recorder>()->setEnabled(false);
    EXPECT_EQ(handlerFor(&leaf, EventKind::PointerClick), nullptr);
    EXPECT_FALSE(execute(&root, e, EventKind::PointerClick));
    EXPECT_EQ(take(), (Trace{"Root.PointerClick"}));
    BaseEventData plain(eventSystem);
    // A pointer event needs PointerEventData. The recorder is still disabled here, so the mismatch
    // is reported even when no enabled handler would have received the event.
    EXPECT_THROW(execute(&root, plain, EventKind::PointerClick), std::invalid_argument);
}

TEST_F(PointerEvents, ActiveModuleProcessesOncePerFrameAndSwitchesCleanly) {
    // Stand-by module that records when it is switched on, run and switched off. Its methods use
    // trace unchecked, so the pointer has to be set before a frame can make this module current.
    struct Probe : BaseInputModule {
        Trace* trace = nullptr;
        void activateModule() override { trace->push_back("activate"); }
        void deactivateModule() override { trace->push_back("deactivate"); }
        void process() override { trace->push_back("process"); }
    };
    auto& probe = eventSystem->gameObject().addComponent<Probe>();
    probe.trace = &trace;
    auto& a = image("A", *canvasObject);
    recorder(a);
    moveMouse(kCentre);
    eventSystem->setSelected(&a);
    EXPECT_EQ(eventSystem->currentInputModule(), module);
    take();

    module->setEnabled(false);  // the touch module lets go: exits and clears the selection
    // Disabling the module cleans up immediately, before any frame is run, so no object stays
    // hovered or selected under the next module.
    EXPECT_EQ(take(), (Trace{"A.PointerExit", "A.Deselect"}));
    step(2);
    EXPECT_EQ(eventSystem->currentInputModule(), &probe);
    // Two frames give one activation and two process calls: the module is already processed in the
    // frame that activates it.
    EXPECT_EQ(take(), (Trace{"activate", "process", "process"}));
    module->setEnabled(true);
    step();
    // The switch back happens within one frame: the probe is deactivated without another process
    // call, and the touch module finds the resting mouse over A again. The selection is not
    // restored.
    EXPECT_EQ(take(), (Trace{"deactivate", "A.PointerEnter"}));
    EXPECT_EQ(eventSystem->currentInputModule(), module);
}

// --- bad input ---

TEST_F(PointerEvents, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto& o = engine.createObject("O");
    recorder(o).onEvent = [](EventKind) { throw std::runtime_error("boom"); };
    recorder(o);
    PointerEventData e(eventSystem);
    // The first recorder throws after writing its entry, and the second has no callback. Both
    // entries must be there, and execute() still reports that the event was handled.
    EXPECT_TRUE(execute(&o, e, EventKind::PointerClick));
    EXPECT_EQ(take(), (Trace{"O.PointerClick", "O.PointerClick"}));
    EXPECT_EQ(engine.log().countContaining("boom"), 1u);
}

TEST_F(PointerEvents, HandlerDestroyingItsOwnObjectEndsTheDispatchSafely) {
    auto& button = image("Button", *canvasObject);
    recorder(button).onEvent = [&](EventKind k) {
        if (k == EventKind::PointerDown) engine.destroyImmediate(button);
    };
    recorder(button);  // a second handler on the same object: skipped once destroyed
    press(kCentre);
    release(kCentre);
    step();
    // Two recorders give two PointerEnter entries, but only one PointerDown, since the first
    // destroys the object before the second is reached. The release afterwards must add nothing.
    EXPECT_EQ(take(), (Trace{"Button.PointerEnter", "Button.PointerEnter", "Button.PointerDown"}));
    EXPECT_FALSE(module->pointerData()->enterTarget);
}

TEST_F(PointerEvents, EventsToObjectsDestroyedEarlierInTheFrameReachNothing) {
    auto& a = engine.createObject("A");
    recorder(a);
    PointerEventData e(eventSystem);
    // Taken while the object exists. After the destroy the test reaches for it through the Ref and
    // not through the plain reference, and dispatch has to cope with what that returns.
    Ref<SceneObject> ref(&a);
    engine.destroyImmediate(a);
    EXPECT_FALSE(execute(ref.get(), e, EventKind::PointerClick));
    EXPECT_EQ(handlerFor(ref.get(), EventKind::PointerClick), nullptr);

    // A hovered and pressed object destroyed between frames: the release and the exits find
    // nothing to call and the record lets go of it.
    auto& b = image("B", *canvasObject);
    recorder(b);
    press(kCentre);
    take();
    engine.destroy(b);
    step();
    release(kCentre);
    // Moving off the canvas would normally raise an exit, so the empty trace covers the hover as
    // well as the press.
    moveMouse({5, 5});
    EXPECT_EQ(take(), Trace{});
    EXPECT_FALSE(module->pointerData()->pressTarget());
}

}  // namespace
}  // namespace hw::ui::test
