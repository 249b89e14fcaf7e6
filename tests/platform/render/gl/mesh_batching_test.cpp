// Objects that share a mesh and a material are drawn together (one instanced draw): the frame
// must be the same, pixel for pixel, as when each object draws alone.

#include "gl_fixture.h"

#include <vector>

namespace hw::gl::test {
namespace {

class MeshBatchingTest : public GlSceneTest {
protected:
    // A wall of lit cubes sharing one mesh: turned, scaled unevenly, mirrored (negative scale,
    // which turns the faces) and flattened among them, with a transparent pair overlapping in
    // front. With `ownMaterials` every cube draws with its own copy of its material, so no two
    // draws can go together.
    void build(bool ownMaterials) {
        mesh_ = render::Mesh::createBuiltin("cube");
        lit_ = render::Material::withShader("Standard");
        lit_->setColor(Color(0.3f, 0.6f, 0.8f, 1));
        glass_ = render::Material::withShader("Unlit/Transparent");
        glass_->setColor(Color(0.9f, 0.3f, 0.2f, 0.5f));
        auto cube = [&](const Vec3& position, const Vec3& scale, render::Material& material) {
            SceneObject& o = engine.createObject("Cube");
            o.transform().setPosition(position);
            o.transform().setRotation(math::euler(20, 30 + position.x * 40, 0));
            o.transform().setLocalScale(scale);
            o.addComponent<render::MeshFilter>().setSharedMesh(mesh_.get());
            auto& r = o.addComponent<render::MeshRenderer>();
            if (ownMaterials) {
                r.setMaterial(render::Material::instantiate(material));
            } else {
                r.setSharedMaterial(&material);
            }
            return &r;
        };
        for (int i = 0; i < 24; ++i) {
            const float x = float(i % 6) * 0.5f - 1.25f, y = float(i / 6) * 0.5f - 0.75f;
            Vec3 scale(0.3f, 0.25f + 0.02f * float(i), 0.3f);
            if (i % 5 == 1) scale.x = -scale.x;
            if (i == 13) scale.z = 0;
            cube({x, y, 5 + 0.1f * float(i % 3)}, scale, *lit_);
        }
        cube({-0.1f, 0, 3}, Vec3(0.6f), *glass_);
        cube({0.15f, 0.1f, 3.2f}, Vec3(0.6f), *glass_);
        // One cube of the wall with a colour of its own (a per-object material instance).
        own_ = cube({0.75f, -0.25f, 5}, Vec3(0.3f), *lit_);
        own_->material()->setColor(Color(1, 1, 0, 1));
    }

    std::unique_ptr<render::Mesh> mesh_;
    std::unique_ptr<render::Material> lit_, glass_;
    render::MeshRenderer* own_ = nullptr;
};

TEST_F(MeshBatchingTest, SharedMeshAndMaterialDrawTheSamePictureAsSeparateDraws) {
    build(true);
    const std::unique_ptr<render::Texture> separate = frame();
    for (SceneObject* o : engine.findObjectsWithTag("Untagged")) engine.destroyImmediate(*o);
    build(false);
    const std::unique_ptr<render::Texture> together = frame();
    ASSERT_EQ(separate->pixels().size(), together->pixels().size());
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (pixelAt(*separate, x, y) != pixelAt(*together, x, y)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // What the frames show: the wall's colour, the cube with its own, the blended pair.
    EXPECT_NE(probe(*together, {0.75f, -0.25f, 5}), probe(*together, {-0.75f, -0.25f, 5}));
    const Rgba own = probe(*together, own_->transform().position());
    EXPECT_GT(own[0], 150);
    EXPECT_GT(own[1], 150);
    EXPECT_LT(own[2], 100);
    EXPECT_NE(probe(*together, {0.02f, 0.05f, 3}), probe(*together, {-0.3f, -0.2f, 3}));
}

}  // namespace
}  // namespace hw::gl::test
