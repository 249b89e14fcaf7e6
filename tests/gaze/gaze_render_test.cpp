// Pixel probes: the dot reticle and an outline as the renderer draws them, and the stereo pair
// of a head-mounted view with the reticle in both eyes.

#include "gaze/nvr_gaze_input_module.h"
#include "gaze/nvr_interactive_object.h"
#include "gaze/nvr_reticle_dot.h"
#include "gaze/register_module.h"
#include "platform/engine/xr_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/gl/gl_fixture.h"
#include "platform/ui/event_system.h"
#include "platform/ui/physics_raycaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hw::gaze::test {
namespace {

using gl::test::near;
using gl::test::pixelAt;
using gl::test::Rgba;

class GazeRender : public gl::test::GlSceneTest {
protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        gaze::registerModule(io::Registry::of(engine));
        physics::PhysicsWorld::setUp(engine);
        camera->gameObject().addComponent<ui::PhysicsRaycaster>();
        SceneObject& es = engine.createObject("EventSystem");
        es.addComponent<ui::EventSystem>();
        es.addComponent<NvrGazeInputModule>();
        SceneObject& r = engine.createObject("Reticle", &camera->transform());
        r.addComponent<render::MeshRenderer>()
            .setMaterial(render::Material::withShader("hoverweb/Reticle Dot"))
            .setColor(Color::white());
        reticle = &r.addComponent<NvrReticleDot>();
    }
    // A clickable cube the gaze rests on.
    NvrInteractiveObject& cube(const Vec3& position, const Color& color) {
        render::MeshRenderer& r = shape("Cube", "cube", position, "Unlit/Color", color);
        r.gameObject().addComponent<physics::BoxCollider>();
        return r.gameObject().addComponent<NvrInteractiveObject>();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(1.0f / 30);
    }

    NvrReticleDot* reticle = nullptr;
};

// Over a clickable object the dot shows round the view centre, whatever the object's colour
// (a white dot on a white page was invisible), and leaves the gazed point itself in sight.
TEST_F(GazeRender, TheDotShowsAtTheViewCentreOverAClickableObjectOfAnyColour) {
    for (const Color& colour : {Color::blue(), Color::white(), Color::black()}) {
        SCOPED_TRACE(gl::test::toString(gl::test::bytes(colour)));
        NvrInteractiveObject& target = cube({0, 0, 3}, colour);
        run(30);
        ASSERT_GT(reticle->reticleDiameter, 0.06f);
        const auto image = frame();
        const Rgba background = gl::test::bytes(colour);
        // The dot's radius on the screen: half its diameter per metre over tan 30 degrees.
        const float radius =
            0.5f * reticle->reticleDiameter / std::tan(30 * math::kDeg2Rad) * (kHeight / 2.0f);
        EXPECT_TRUE(near(pixelAt(*image, kWidth / 2, kHeight / 2), background, 10));
        // Along the ring, some pixel stands out from the object by at least half the range.
        int contrast = 0;
        for (int dx = int(radius * 0.5f); dx <= int(radius); ++dx) {
            const Rgba p = pixelAt(*image, kWidth / 2 + dx, kHeight / 2);
            contrast =
                std::max(contrast, std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) +
                                       std::abs(p[2] - background[2]));
        }
        EXPECT_GT(contrast, 3 * 128);
        EXPECT_TRUE(
            near(pixelAt(*image, kWidth / 2 + int(radius) + 6, kHeight / 2), background, 10));
        engine.destroyImmediate(target.gameObject());
    }
}

TEST_F(GazeRender, AnOutlineRimsTheGazedObject) {
    NvrInteractiveObject& c = cube({0, 0, 3}, Color::blue());
    c.useOutline = true;
    c.outlineWidth = 0.15f;
    c.outlineColor = Color::red();
    reticle->setEnabled(false);
    run(30);
    ASSERT_EQ(c.outlineStatus, 1);
    const auto image = frame();
    // Just outside the cube's right face (x = 0.5 at 2.5 m depth): the rim.
    const Rgba rim = probe(*image, {0.53f, 0, 2.5f});
    EXPECT_TRUE(near(rim, gl::test::bytes(Color::red()), 30)) << gl::test::toString(rim);
    EXPECT_TRUE(near(probe(*image, {0, 0, 2.5f}), gl::test::bytes(Color::blue()), 10));
    EXPECT_TRUE(near(probe(*image, {0.9f, 0, 2.5f}), gl::test::bytes(kBackground), 10));
}

TEST_F(GazeRender, AHeadMountedViewDrawsTwoEyesWithTheReticleInBoth) {
    engine.createObject("XR").addComponent<XRSettings>();
    cube({0, 0, 4}, Color::blue());
    run(30);
    EXPECT_EQ(camera->pixelWidth(), kWidth / 2);
    const auto image = frame();
    const Rgba white{255, 255, 255, 255};
    const int half = kWidth / 2;
    // The reticle's ring round the centre of each eye.
    const auto ringIn = [&](int centre) {
        for (int dx = 0; dx < 12; ++dx) {
            if (near(pixelAt(*image, centre + dx, kHeight / 2), white, 40)) return true;
        }
        return false;
    };
    EXPECT_TRUE(ringIn(half / 2));
    EXPECT_TRUE(ringIn(half + half / 2));
    // The cube's left edge seen by each eye: the left eye sees it further right.
    auto leftEdge = [&](int from) {
        for (int x = from; x < from + half; ++x) {
            if (near(pixelAt(*image, x, kHeight / 2 + 12), gl::test::bytes(Color::blue()), 10)) {
                return x - from;
            }
        }
        return -1;
    };
    const int left = leftEdge(0);
    const int right = leftEdge(half);
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    EXPECT_GT(left, right);
}

}  // namespace
}  // namespace hw::gaze::test
