// NvrInteractiveObject and NvrInteractiveUI: trigger wiring, dwell clicks and the outline.

#include "gaze/nvr_interactive_object.h"
#include "gaze/nvr_interactive_ui.h"
#include "gaze_fixture.h"
#include "platform/io/asset_store.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/execute_events.h"

namespace hw::gaze::test {
namespace {

using ui::EventKind;

// Puts a cube or UI element before the gaze and follows what its interactive component does over
// many frames: the dwell timer and its clicks, the trigger entries added at start-up, and the
// outline child. Most tests turn the camera with lookAt and let the gaze module send the events,
// which a recorder on the cube collects. Options are set between addComponent and the first
// step(), so that start-up sees them. In outlineStatus, 0 means no outline, 1 shown or fading in,
// and 2 fading out.
class Interactive : public GazeTest {
protected:
    // An interactive cube 3 m ahead (the gaze rests on it), with a recorder of its events.
    NvrInteractiveObject& cube(bool clickWithGaze = true) {
        SceneObject& o = box("Cube", {0, 0, 3});
        o.addComponent<render::MeshFilter>().setSharedMesh(
            io::AssetStore::of(engine).load<render::Mesh>("cube"));
        o.addComponent<render::MeshRenderer>();
        recorder(o);
        auto& c = o.addComponent<NvrInteractiveObject>();
        // Set before any frame runs, because start-up wires the click according to it.
        c.clickWithGaze = clickWithGaze;
        return c;
    }
    // Seconds of engine time at which the cube got each click, over `seconds`.
    std::vector<double> clicksOver(double seconds) {
        std::vector<double> at;
        // The small margin below keeps rounding in the summed time from adding a frame. Clicks
        // recorded before the call but not yet taken would be counted at the first frame's time.
        const double end = engine.time().time + seconds;
        while (engine.time().time < end - 1e-9) {
            step();
            for (const std::string& s : take()) {
                if (s == "Cube.PointerClick") at.push_back(engine.time().time);
            }
        }
        return at;
    }
    // Delivers an event straight to the object without a raycast, so elements with no collider can
    // be tested.
    void send(SceneObject& o, EventKind kind) {
        ui::PointerEventData record(eventSystem);
        ui::execute(&o, record, kind);
    }
};

// The dwell is 3 s and starts over after each click, so 10 s hold clicks near 3, 6 and 9 s. Four
// frames of slack cover the frames lost at entry and on restarts.
TEST_F(Interactive, ARestingGazeClicksAfterEachDwell) {
    cube();
    const double enteredAt = engine.time().time;
    const std::vector<double> clicks = clicksOver(10);
    ASSERT_EQ(clicks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(clicks[i] - enteredAt, 3.0 * (i + 1) - 1e-3) << i;
        EXPECT_LT(clicks[i] - enteredAt, 3.0 * (i + 1) + 4 * kDt) << i;
    }
}

// The timer drains as fast as it fills: 2 s on and 1 s away leave 1 s, so the click comes 2 s
// after the return. A second click would need 3 s more, beyond the 2.5 s window.
TEST_F(Interactive, TheDwellDrainsWhileAwayAndFinishesAfterTheRestOfIt) {
    NvrInteractiveObject& c = cube();
    step(100);  // 2 s on the cube
    EXPECT_NEAR(c.timer, 2.0f, 2 * kDt);
    lookAt({0, 0, -3});
    step(50);  // 1 s away
    EXPECT_NEAR(c.timer, 1.0f, 2 * kDt);
    lookAt({0, 0, 3});
    const std::vector<double> clicks = clicksOver(2.5);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0] - (engine.time().time - 2.5), 2.0, 4 * kDt);
}

TEST_F(Interactive, APressResetsTheDwell) {
    NvrInteractiveObject& c = cube();
    step(100);
    press();
    // Not compared with zero, because the gaze still rests on the cube and the dwell counts on
    // after the press.
    EXPECT_LT(c.timer, 2 * kDt);
}

TEST_F(Interactive, DisabledInteractionIsNeitherGazedNorClicked) {
    NvrInteractiveObject& c = cube();
    c.interactionEnabled = false;
    // Four seconds exceed the 3 s dwell, so a click would have shown up. The module reports no
    // current object even though the recorder sits on the same cube.
    EXPECT_TRUE(clicksOver(4).empty());
    EXPECT_EQ(c.timer, 0);
    EXPECT_EQ(module->GetCurrentObject(), nullptr);
}

TEST_F(Interactive, ASceneClickActionRunsOnTheDwellInItsOwnEntry) {
    SceneObject& o = box("Cube", {0, 0, 3});
    auto& trigger = o.addComponent<ui::EventTrigger>();
    int actions = 0;
    ui::TriggerEntry& click = trigger.addEntry(EventKind::PointerClick);
    const Connection counting = click.callback.subscribe([&](ui::BaseEventData&) { ++actions; });
    auto& c = o.addComponent<NvrInteractiveObject>();
    c.clickWithGaze = true;
    c.gazeClickTime = 1;
    // 60 frames are 1.2 s: past the first 1 s dwell and well short of a second.
    step(60);
    EXPECT_EQ(actions, 1);
    // The flags tell which entries the scene brought along, so hasPointerEnter stays false
    // although an enter entry is added.
    EXPECT_TRUE(c.hasPointerClick);
    EXPECT_FALSE(c.hasPointerEnter);
    std::vector<EventKind> kinds;
    for (const auto& e : trigger.triggers) kinds.push_back(e.eventID);
    // The scene's click entry keeps its place and its callback, and the four missing kinds are
    // appended behind it.
    EXPECT_EQ(kinds, (std::vector<EventKind>{EventKind::PointerClick, EventKind::PointerEnter,
                                             EventKind::PointerExit, EventKind::PointerDown,
                                             EventKind::PointerUp}));
}

TEST_F(Interactive, AnEmptyTriggerGetsFiveEntriesInOrder) {
    SceneObject& o = engine.createObject("Element");
    o.addComponent<ui::EventTrigger>();
    auto& c = o.addComponent<NvrInteractiveUI>();
    c.clickWithGaze = true;
    step();
    std::vector<EventKind> kinds;
    for (const auto& e : c.myTrigger->triggers) kinds.push_back(e.eventID);
    EXPECT_EQ(kinds, (std::vector<EventKind>{EventKind::PointerEnter, EventKind::PointerExit,
                                             EventKind::PointerDown, EventKind::PointerUp,
                                             EventKind::PointerClick}));
    // Shows that the added entries are wired to the component and not merely present.
    send(o, EventKind::PointerEnter);
    EXPECT_TRUE(c.isGazedAt);
}

// With clickWithGaze left off, the component must leave the object as it found it.
TEST_F(Interactive, UiWithoutDwellAddsNoTrigger) {
    SceneObject& o = engine.createObject("Element");
    auto& c = o.addComponent<NvrInteractiveUI>();
    step();
    EXPECT_EQ(o.getComponent<ui::EventTrigger>(), nullptr);
    EXPECT_FALSE(c.myTrigger);
}

TEST_F(Interactive, ZeroDwellTimeIsLoggedAndNeverClicks) {
    NvrInteractiveObject& c = cube();
    c.gazeClickTime = 0;
    EXPECT_TRUE(clicksOver(1).empty());
    // One line for about 50 frames: the check must not log on every frame.
    EXPECT_EQ(engine.log().countContaining("is not positive; the dwell click is off"), 1u);
}

TEST_F(Interactive, TheOutlineFadesInOutAndRestartsFromNothing) {
    NvrInteractiveObject& c = cube(false);
    c.useOutline = true;
    c.outlineColor = Color::red();
    c.outlineDepthOffset = -0.01f;
    step();  // the gaze enters
    // The child is made in the very frame in which the gaze enters.
    ASSERT_TRUE(c.outlineObject);
    SceneObject& child = *c.outlineObject;
    EXPECT_EQ(child.name(), "Cube_Outline");
    EXPECT_EQ(&child.transform().parent()->gameObject(), &c.gameObject());
    EXPECT_EQ(c.outlineStatus, 1);
    render::Material& m = *c.outlineRenderer->material();
    EXPECT_EQ(m.shader().name(), "hoverweb/Outline Only");
    EXPECT_EQ(m.getColor("_OutlineColor"), Color::red());
    EXPECT_FLOAT_EQ(m.getFloat("_zDepthOffset"), -0.01f);
    EXPECT_NE(child.getComponent<render::MeshFilter>()->sharedMesh(), nullptr);

    step(10);  // 0.2 s at 3 per second
    // The entering frame already adds 3 x 0.02 = 0.06 and ten more add 0.6, which gives 0.66. The
    // material gets the width times this, 0.005 x 0.66 = 0.0033.
    EXPECT_NEAR(c.outlineLerp, 0.6f + 3 * kDt, 1e-4f);
    EXPECT_NEAR(m.getFloat("_Outline"), 0.005f * c.outlineLerp, 1e-6f);
    step(20);
    // The lerp may run past 1, but the width written to the material stops at outlineWidth, here
    // 0.005.
    EXPECT_GE(c.outlineLerp, 1.0f);
    EXPECT_FLOAT_EQ(m.getFloat("_Outline"), 0.005f);
    EXPECT_EQ(c.outlineStatus, 1);

    lookAt({0, 0, -3});
    step(5);
    EXPECT_EQ(c.outlineStatus, 2);
    EXPECT_LT(c.outlineLerp, 1.0f);
    lookAt({0, 0, 3});  // back during the fade-out: a new child from nothing
    step();
    EXPECT_EQ(c.outlineStatus, 1);
    // Coming back does not resume the old fade: the lerp holds a single frame's growth, 0.06.
    EXPECT_NEAR(c.outlineLerp, 3 * kDt, 1e-5f);
    EXPECT_NE(c.outlineObject.get(), &child);

    lookAt({0, 0, -3});
    // 0.6 s at 3 per second is more than a full fade, after which the child is gone and the status
    // is back to 0.
    step(30);
    EXPECT_EQ(c.outlineStatus, 0);
    EXPECT_FALSE(c.outlineObject);
}

TEST_F(Interactive, InteractionEnabledFadesTheOutlineOutWhileStillPointedAt) {
    NvrInteractiveObject& c = cube(false);
    c.useOutline = true;
    step(20);
    // Passing true starts the fade-out by itself, with the gaze still on the cube.
    c.InteractionEnabled(true);
    EXPECT_EQ(c.outlineStatus, 2);
    // Switching interaction off stops the gaze, so no new outline comes.
    c.InteractionEnabled(false);
    step(30);
    EXPECT_EQ(c.outlineStatus, 0);
    EXPECT_FALSE(c.outlineObject);
}

TEST_F(Interactive, WithoutOutlineNoChildIsMadeAndTheStatusStays) {
    NvrInteractiveObject& c = cube(false);
    step(10);
    // Without useOutline there is nothing to fade, so the call must not move the status to 2.
    c.InteractionEnabled(false);
    EXPECT_EQ(c.outlineStatus, 0);
    EXPECT_EQ(c.gameObject().transform().childCount(), 0);
}

TEST_F(Interactive, AnObjectWithoutMeshGetsAnEmptyOutlineChild) {
    SceneObject& o = box("Bare", {0, 0, 3});
    auto& c = o.addComponent<NvrInteractiveObject>();
    c.useOutline = true;
    // Several frames, so that the fade also runs while the outline renderer has no material to
    // write to.
    step(5);
    ASSERT_TRUE(c.outlineObject);
    EXPECT_EQ(c.outlineRenderer->sharedMaterial(), nullptr);
}

}  // namespace
}  // namespace hw::gaze::test
