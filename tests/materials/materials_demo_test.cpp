// The shipped materials demo driven through the pointer-event system: the mouse opens the
// menu, moves onto a swatch in one frame, previews and presses; leaving closes the menu by
// itself and the object opens again; a finger slides from the object onto a swatch; the gaze
// opens the menu and a dwell on a swatch applies it.
#include "gaze/nvr_gaze_input_module.h"
#include "materials/material_changer.h"
#include "materials/material_changer_button.h"
#include "materials/material_changer_menu.h"

#include "gaze/register_module.h"
#include "materials/register_module.h"
#include "placement/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/asset_store.h"
#include "platform/io/engine_with.h"
#include "platform/io/scene_file.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/touch_input_module.h"

#include <gtest/gtest.h>

#include <string>

namespace hw::materials {
namespace {

class MaterialsDemoTest : public ::testing::Test {
protected:
    MaterialsDemoTest() {
        engine.log().setConsole(false);
        engine.screen().setSize(1280, 720);
        physics::PhysicsWorld::setUp(engine);
        io::loadScene(engine, io::AssetStore::of(engine).root() / "scenes/materials_demo.json");
        camera = engine.find("Main Camera")->getComponent<Camera>();
        changer = engine.find("Gem")->getComponent<MaterialChanger>();
        hover = engine.find("Gem/Hover Area");
        model = engine.find("Gem/Model")->getComponent<render::MeshRenderer>();
        frames(2);
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(1.0f / 30);
    }
    Vec2 screenOf(const Vec3& world) const {
        const Vec3 p = camera->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vec2 gem() const { return screenOf(engine.find("Gem")->transform().position()); }
    // Where button `i` of the open menu is drawn.
    Vec2 button(int i) const {
        const Transform* t = changer->currentMenu->container()->child(i);
        return screenOf(t->position());
    }
    std::string title(int i) const {
        return changer->currentMenu->container()
            ->child(i)
            ->gameObject()
            .getComponent<MaterialChangerButton>()
            ->title;
    }
    std::string shown() const { return model->sharedMaterial()->name(); }
    void mouseTo(Vec2 p) {
        engine.input().queueMousePosition(p);
        frames();
    }
    // The gaze module runs instead of the touch module, as F2 switches them in the viewer.
    void useGaze() {
        SceneObject* events = engine.find("EventSystem");
        events->getComponent<ui::TouchInputModule>()->setEnabled(false);
        events->getComponent<gaze::NvrGazeInputModule>()->setEnabled(true);
        frames();
    }
    void lookAt(const Vec3& world) {
        Transform& t = camera->transform();
        t.setRotation(math::lookRotation(world - t.position()));
        frames();
    }
    MaterialChangerButton& buttonComponent(int i) const {
        return *changer->currentMenu->container()
                    ->child(i)
                    ->gameObject()
                    .getComponent<MaterialChangerButton>();
    }

    io::EngineWith<materials::registerModule, gaze::registerModule, placement::registerModule>
        engine;
    Camera* camera = nullptr;
    MaterialChanger* changer = nullptr;
    SceneObject* hover = nullptr;
    render::MeshRenderer* model = nullptr;
};

TEST_F(MaterialsDemoTest, MouseOpensPreviewsAppliesAndTheMenuClosesByItself) {
    const std::string start = shown();
    mouseTo(gem());
    ASSERT_TRUE(changer->currentMenu);
    EXPECT_EQ(changer->currentMenu->container()->childCount(), 6);
    frames(15);  // the buttons are enabled and the ring has grown

    mouseTo(button(1));  // straight from the object onto a swatch
    EXPECT_TRUE(hover->activeSelf());
    EXPECT_TRUE(changer->pointerOverButton);
    EXPECT_EQ(title(1), "Jade");
    EXPECT_NE(shown(), start);
    const std::string jade = shown();

    mouseTo(button(3));
    engine.input().queueMouseButton(0, true);
    frames();
    engine.input().queueMouseButton(0, false);
    frames();
    const std::string gold = shown();
    EXPECT_NE(gold, jade);
    EXPECT_EQ(title(3), "Gold");

    // Off the menu: the hover area switches off, then the scene closes the menu.
    mouseTo(Vec2(40, 40));
    frames(2);
    EXPECT_FALSE(changer->currentMenu);
    EXPECT_TRUE(hover->activeSelf());
    EXPECT_EQ(engine.findObjectsOfType<MaterialChangerMenu>().size(), 0u);
    EXPECT_EQ(shown(), gold);

    mouseTo(gem());
    EXPECT_TRUE(changer->currentMenu);
}

TEST_F(MaterialsDemoTest, AFingerSlidesFromTheObjectOntoASwatch) {
    engine.input().queueTouch(0, TouchPhase::Began, gem());
    frames();
    ASSERT_TRUE(changer->currentMenu);
    frames(15);
    const Vec2 sapphire = button(2);
    engine.input().queueTouch(0, TouchPhase::Moved, sapphire);
    frames();
    const std::string chosen = shown();
    EXPECT_EQ(title(2), "Sapphire");
    engine.input().queueTouch(0, TouchPhase::Ended, sapphire);
    frames(3);
    EXPECT_FALSE(changer->currentMenu);
    EXPECT_TRUE(hover->activeSelf());
    EXPECT_EQ(shown(), chosen);
    EXPECT_EQ(chosen, "gem_sapphire");
}

// A swatch looked at while its button is not yet enabled is not previewed, so what the gem
// shows afterwards comes from the dwell click alone.
TEST_F(MaterialsDemoTest, TheGazeOpensTheMenuAndADwellOnASwatchAppliesIt) {
    useGaze();
    lookAt(engine.find("Gem")->transform().position());
    ASSERT_TRUE(changer->currentMenu);
    frames(7);  // the ring has grown; its buttons wait out their 0.3 s
    lookAt(changer->currentMenu->container()->child(2)->position());
    ASSERT_FALSE(buttonComponent(2).buttonEnabled);
    EXPECT_TRUE(changer->pointerOverButton);
    EXPECT_TRUE(hover->activeSelf());
    frames(40);
    EXPECT_TRUE(buttonComponent(2).buttonEnabled);
    EXPECT_EQ(shown(), "gem_ruby");
    frames(8);  // past the 1.5 s dwell
    EXPECT_EQ(shown(), "gem_sapphire");

    lookAt(Vec3(0.8f, 1.4f, 1));  // away from the gem and its ring
    frames(2);
    EXPECT_FALSE(changer->currentMenu);
    EXPECT_TRUE(hover->activeSelf());
    EXPECT_EQ(shown(), "gem_sapphire");
}

}  // namespace
}  // namespace hw::materials
