// Ray and box casts against layouts of colliders.
#include "physics_fixture.h"
#include "platform/physics/physics.h"

#include <functional>
#include <optional>
#include <random>

namespace hw::physics {
namespace {

using testing::PhysicsFixture;

// One collider of a layout.
struct Body {
    // Results are checked by this name and the before functions look objects up by it, so it
    // should be unique within a layout.
    std::string name;
    // Colliders keep their default sizes, so a shape's size comes from scale alone: an unscaled
    // box centred at z 5 has its near face at 4.5.
    char shape;  // 'b' box, 's' sphere, 'c' capsule, 'm' cube mesh, 'q' quad mesh
    Vec3 position;
    Vec3 euler{0};
    Vec3 scale{1};
    int layer = 0;
    std::string tag = "Untagged";
    bool trigger = false;
};

// Creates the object, sets layer and tag, adds the collider its shape letter selects and sets the
// trigger flag last through the common base pointer. The letter must be one of the five listed in
// Body, because c stays null otherwise and is dereferenced after the switch.
SceneObject& build(PhysicsFixture& f, const Body& b) {
    SceneObject& o = f.object(b.name, b.position, b.euler, b.scale);
    o.setLayer(b.layer);
    o.setTag(b.tag);
    Collider* c = nullptr;
    switch (b.shape) {
        case 'b':
            c = &o.addComponent<BoxCollider>();
            break;
        case 's':
            c = &o.addComponent<SphereCollider>();
            break;
        case 'c':
            c = &o.addComponent<CapsuleCollider>();
            break;
        case 'm':
        case 'q': {
            // Static, so the meshes are made once and shared by every layout. Colliders are handed
            // a raw pointer, and the statics keep the meshes alive longer than any fixture.
            static auto cube = render::Mesh::createBuiltin("cube");
            static auto quad = render::Mesh::createBuiltin("quad");
            auto& m = o.addComponent<MeshCollider>();
            m.setSharedMesh(b.shape == 'm' ? cube.get() : quad.get());
            c = &m;
            break;
        }
    }
    c->setIsTrigger(b.trigger);
    return o;
}

enum class Cast { Ray, Box };

// One row of the query tables: a layout, one cast through it and the first collider expected. The
// rows are positional aggregates, so inserting or reordering a member shifts the meaning of the
// values in them.
struct QueryCase {
    // Also turned into the test's name, so labels must stay distinct within a suite even after
    // other characters become underscores.
    std::string label;
    std::vector<Body> layout;
    Cast cast = Cast::Ray;
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    std::optional<bool> hitTriggers;  // the global setting; unset keeps the default (true)
    // The default mask leaves out the ignore-raycast layer, as the rows with an ignored box show.
    LayerMask mask = kDefaultRaycastLayers;
    std::string expected;  // name of the first collider hit, "" for none
    // Measured along the direction from the origin. For a box cast it is how far the centre of the
    // box travels, so a unit box at z 5 gives 5 - 0.5 - 0.05 = 4.45. Not checked when expected is
    // empty.
    float distance = 0;
    // Runs after the layout is built, before the cast (no frame in between).
    std::function<void(PhysicsFixture&)> before;
};

// GoogleTest prints a parameter through this operator, so a failing row shows its label.
std::ostream& operator<<(std::ostream& os, const QueryCase& c) {
    return os << c.label;
}

// The placement box: half the size of a 1 x 1 preview, 0.05 deep.
const Vec3 kBox(0.5f, 0.5f, 0.05f);

// Returns the closest hit, or nothing, with no limit on distance. Quat(1, 0, 0, 0) is the
// identity, w first, so the box stays aligned with the axes; turned boxes have a test of their own
// below.
std::optional<RaycastHit> cast(PhysicsWorld& w, const QueryCase& c) {
    if (c.cast == Cast::Ray) return w.raycast(Ray{c.origin, c.direction}, kInfinity, c.mask);
    return w.boxCast(c.origin, kBox, c.direction, Quat(1, 0, 0, 0), kInfinity, c.mask);
}

class QueryTable : public ::testing::TestWithParam<QueryCase> {};

// Builds the layout in a fresh world, applies the trigger setting, runs the row's before function
// and casts. No frame is stepped in between, so the query itself has to pick up new, moved and
// disabled colliders.
TEST_P(QueryTable, FirstHit) {
    const QueryCase& c = GetParam();
    PhysicsFixture f;
    for (const Body& b : c.layout) build(f, b);
    // An unset value leaves the world's own setting alone, so the rows without one also test that
    // default.
    if (c.hitTriggers) f.world.queriesHitTriggers = *c.hitTriggers;
    if (c.before) c.before(f);
    const auto hit = cast(f.world, c);
    if (c.expected.empty()) {
        // The streamed text is evaluated only when the expectation fails, that is, when there is a
        // hit to dereference.
        EXPECT_FALSE(hit) << "hit " << hit->gameObject()->name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), c.expected);
    // Bullet rounds box edges by their collision margin.
    EXPECT_NEAR(hit->distance, c.distance, c.cast == Cast::Ray ? 2e-3f : 5e-3f);
    if (c.cast == Cast::Ray) {
        // Ties the point to the distance: it must lie at origin + direction x distance, which
        // holds because the directions in the table have length 1. Box casts are left out, since a
        // box can touch a face at points away from its centre line.
        EXPECT_NEAR(glm::distance(hit->point, c.origin + c.direction * c.distance), 0, 2e-3f);
    }
}

// A unit box or sphere at z 5 is entered at 4.5. The scaled sphere takes its largest scale: radius
// 0.5 x 3 = 1.5, so the ray enters at 10 - 1.5 = 8.5 although the scale along z is 1. Both capsule
// rows enter at 5 - sqrt(0.16) = 4.6. The quad is one-sided, hit from the front at 5 and missed
// from behind. A box that contains the start of the ray is passed over for the next one, whose
// near face is at 8 - 0.5 = 7.5.
INSTANTIATE_TEST_SUITE_P(
    Ray, QueryTable,
    ::testing::Values(
        QueryCase{"hit",
                  {{"A", 'b', {0, 0, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  4.5f},
        QueryCase{"miss beside",
                  {{"A", 'b', {3, 0, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  ""},
        QueryCase{"miss behind",
                  {{"A", 'b', {0, 0, -5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  ""},
        QueryCase{"nearest of several",
                  {{"far", 'b', {0, 0, 8}}, {"near", 's', {0, 0, 5}}, {"farther", 'b', {0, 0, 11}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "near",
                  4.5f},
        QueryCase{"ignore-raycast layer skipped by the default mask",
                  {{"ignored", 'b', {0, 0, 5}, {}, {1, 1, 1}, Layers::kIgnoreRaycast},
                   {"B", 'b', {0, 0, 8}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "B",
                  7.5f},
        QueryCase{"explicit mask",
                  {{"default", 'b', {0, 0, 3}}, {"eight", 'b', {0, 0, 5}, {}, {1, 1, 1}, 8}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  LayerMask::layer(8),
                  "eight",
                  4.5f},
        QueryCase{"trigger hit by default",
                  {{"trigger", 'b', {0, 0, 5}, {}, {1, 1, 1}, 0, "Untagged", true},
                   {"B", 'b', {0, 0, 8}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "trigger",
                  4.5f},
        QueryCase{"trigger skipped when queries do not hit triggers",
                  {{"trigger", 'b', {0, 0, 5}, {}, {1, 1, 1}, 0, "Untagged", true},
                   {"B", 'b', {0, 0, 8}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  false,
                  kDefaultRaycastLayers,
                  "B",
                  7.5f},
        // A 2 x 1 x 1 box turned 45 degrees: the ray enters 0.5 x sqrt(2) before its centre.
        QueryCase{"rotated and scaled box",
                  {{"A", 'b', {0, 0, 5}, {0, 45, 0}, {2, 1, 1}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  5 - 0.70711f},
        QueryCase{"scaled sphere",
                  {{"A", 's', {0, 0, 10}, {}, {3, 1, 1}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  8.5f},
        // The ray passes 0.3 from the centre of a cap of radius 0.5: sqrt(0.25 - 0.09) deep.
        QueryCase{"capsule turned to lie along x",
                  {{"A", 'c', {0.8f, 0, 5}, {0, 0, 90}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  4.6f},
        QueryCase{"capsule",
                  {{"A", 'c', {0, 0.8f, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  4.6f},
        QueryCase{"cube mesh",
                  {{"A", 'm', {0, 0, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  4.5f},
        QueryCase{"quad mesh seen from its front",
                  {{"A", 'q', {0, 0, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  5},
        QueryCase{"quad mesh seen from behind",
                  {{"A", 'q', {0, 0, 5}}},
                  Cast::Ray,
                  {0, 0, 10},
                  {0, 0, -1},
                  {},
                  kDefaultRaycastLayers,
                  ""},
        QueryCase{"ray starting inside a box hits what lies beyond",
                  {{"inside", 'b', {0, 0, 0}, {}, {4, 4, 4}}, {"B", 'b', {0, 0, 8}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "B",
                  7.5f},
        QueryCase{"moved into the ray this frame",
                  {{"A", 'b', {5, 0, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  2.5f,
                  [](PhysicsFixture& f) {
                      f.world.raycast(Ray{}, 100);  // syncs the first pose
                      // No step follows, so the cast itself must notice the move. The near face is
                      // then at 3 - 0.5 = 2.5.
                      f.engine.find("A")->transform().setPosition({0, 0, 3});
                  }},
        QueryCase{"moved out of the ray this frame",
                  {{"A", 'b', {0, 0, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "",
                  0,
                  [](PhysicsFixture& f) {
                      // Gives the world the old pose first. Without this cast, the row could not
                      // catch a query that goes on using a stale pose.
                      f.world.raycast(Ray{}, 100);
                      f.engine.find("A")->transform().setPosition({5, 0, 5});
                  }},
        QueryCase{"scaled this frame",
                  {{"A", 'b', {0, 0, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  4,
                  [](PhysicsFixture& f) {
                      f.world.raycast(Ray{}, 100);
                      // Doubling the box brings its near face from 4.5 to 5 - 1 = 4.
                      f.engine.find("A")->transform().setLocalScale(Vec3(2));
                  }},
        QueryCase{"disabled collider",
                  {{"A", 'b', {0, 0, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "",
                  0,
                  [](PhysicsFixture& f) {
                      // Switches off the collider alone while its object stays active; the next
                      // row covers the opposite case.
                      f.engine.find("A")->getComponent<Collider>()->setEnabled(false);
                  }},
        QueryCase{"inactive object",
                  {{"A", 'b', {0, 0, 5}}},
                  Cast::Ray,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "",
                  0,
                  [](PhysicsFixture& f) { f.engine.find("A")->setActive(false); }}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "miss beside" becomes
        // miss_beside.
        std::string s = info.param.label;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

INSTANTIATE_TEST_SUITE_P(
    Box, QueryTable,
    ::testing::Values(
        QueryCase{"hit",
                  {{"A", 'b', {0, 0, 5}}},
                  Cast::Box,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  4.45f},
        QueryCase{"box width reaches what a ray would miss",
                  {{"A", 'b', {0.9f, 0, 5}}},
                  Cast::Box,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  4.45f},
        QueryCase{"miss",
                  {{"A", 'b', {3, 0, 5}}},
                  Cast::Box,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  ""},
        QueryCase{"overlap at the start is not reported",
                  {{"around", 'b', {0, 0, 0}}, {"B", 'b', {0, 0, 5}}},
                  Cast::Box,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "B",
                  4.45f},
        QueryCase{"Plane straight ahead blocks at any distance",
                  {{"plane", 'b', {0, 0, 500}, {}, {10, 10, 0.01f}, 0, "Plane"}},
                  Cast::Box,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "plane",
                  499.945f},
        QueryCase{
            "another object hit first",
            {{"plane", 'b', {0, 0, 6}, {}, {10, 10, 0.01f}, 0, "Plane"}, {"other", 's', {0, 0, 3}}},
            Cast::Box,
            {},
            {0, 0, 1},
            {},
            kDefaultRaycastLayers,
            "other",
            2.45f},
        QueryCase{"ignore-raycast layer",
                  {{"ignored", 'b', {0, 0, 3}, {}, {1, 1, 1}, Layers::kIgnoreRaycast},
                   {"B", 'b', {0, 0, 5}}},
                  Cast::Box,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "B",
                  4.45f},
        QueryCase{"trigger skipped when queries do not hit triggers",
                  {{"trigger", 's', {0, 0, 3}, {}, {1, 1, 1}, 0, "Untagged", true},
                   {"B", 'b', {0, 0, 5}}},
                  Cast::Box,
                  {},
                  {0, 0, 1},
                  false,
                  kDefaultRaycastLayers,
                  "B",
                  4.45f},
        // The turned 2 x 1 box reaches out with its edge, 1.5 / sqrt(2) before its centre.
        QueryCase{"rotated target",
                  {{"A", 'b', {0, 0, 5}, {0, 45, 0}, {2, 1, 1}}},
                  Cast::Box,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  5 - 1.06066f - 0.05f},
        QueryCase{"moved in front this frame",
                  {{"A", 'b', {0, 0, 5}}},
                  Cast::Box,
                  {},
                  {0, 0, 1},
                  {},
                  kDefaultRaycastLayers,
                  "A",
                  1.45f,
                  [](PhysicsFixture& f) {
                      f.world.raycast(Ray{}, 100);
                      // The box now travels 2 - 0.5 - 0.05 = 1.45, again without a step after the
                      // move.
                      f.engine.find("A")->transform().setPosition({0, 0, 2});
                  }}),
    [](const auto& info) {
        // Same renaming as in the Ray suite. Both suites have a label "hit"; the suite prefix
        // keeps the test names apart.
        std::string s = info.param.label;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST(Raycast, HitCarriesPointNormalAndTag) {
    PhysicsFixture f;
    f.box("A", {0, 0, 5}).setTag("Plane");
    // The ray runs off centre, so a point taken from the middle of the box or of its face would
    // not match. With the near face at z 4.5, the hit is at (0.2, 0.1, 4.5).
    const auto hit = f.world.raycast(Ray{{0.2f, 0.1f, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->gameObject()->compareTag("Plane"));
    // The normal points out of the box, back towards the start of the ray.
    EXPECT_NEAR(glm::distance(hit->normal, Vec3(0, 0, -1)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->point, Vec3(0.2f, 0.1f, 4.5f)), 0, 2e-3f);
}

// The near face is at 4.5, so the limits 4.4 and 4.6 lie just short of it and just beyond it.
TEST(Raycast, MaxDistanceAndZeroDirection) {
    PhysicsFixture f;
    f.box("A", {0, 0, 5});
    EXPECT_FALSE(f.world.raycast(Ray{{}, {0, 0, 1}}, 4.4f));
    EXPECT_TRUE(f.world.raycast(Ray{{}, {0, 0, 1}}, 4.6f));
    // A zero direction cannot be normalized; the answer is no hit, even with a box ahead.
    EXPECT_FALSE(f.world.raycast(Ray{{}, {0, 0, 0}}));
}

// The static Physics functions are given no world, so they have to find the one that belongs to
// the engine f has just built.
TEST(Raycast, FacadeAsksTheCurrentEnginesWorldWithItsDefaults) {
    PhysicsFixture f;
    f.box("A", {0, 0, 5});
    f.box("B", {0, 0, 8});
    // No maximum distance, mask or trigger setting given: the world's defaults apply.
    const auto hit = Physics::raycast(Ray{{}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "A");
    EXPECT_FALSE(Physics::raycast(Ray{{}, {0, 0, 1}}, 4.4f));
    // Both boxes count here: the all-hits calls go on past the first collider.
    EXPECT_EQ(Physics::raycastAll(Ray{{}, {0, 0, 1}}).size(), 2u);
    EXPECT_TRUE(Physics::boxCast(Vec3(0), Vec3(0.1f), Vec3(0, 0, 1)));
    EXPECT_EQ(Physics::boxCastAll(Vec3(0), Vec3(0.1f), Vec3(0, 0, 1)).size(), 2u);
}

// The colliders are created out of order, so the order of the results can only come from distance.
TEST(Raycast, AllHitsNearestFirstOncePerCollider) {
    PhysicsFixture f;
    f.box("far", {0, 0, 9});
    f.box("near", {0, 0, 3});
    const auto cube = render::Mesh::createBuiltin("cube");
    // A mesh is made of triangles and a ray through its middle can meet more than one of them, yet
    // the collider must appear once.
    f.object("mesh", {0, 0, 6}).addComponent<MeshCollider>().setSharedMesh(cube.get());
    // Spans x 3.5 to 4.5, clear of the ray, so it must not add a fourth hit.
    f.box("beside", {4, 0, 6});
    const auto hits = f.world.raycastAll(Ray{{}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name(), "near");
    EXPECT_EQ(hits[1].gameObject()->name(), "mesh");
    EXPECT_EQ(hits[2].gameObject()->name(), "far");
}

// A hit may be kept after its collider is gone. Its collider reference then turns empty and
// gameObject() gives null, so a holder can test for that.
TEST(Raycast, DestroyedColliderLeavesQueriesAndStoredHits) {
    PhysicsFixture f;
    SceneObject& a = f.box("A", {0, 0, 5});
    const auto hit = f.world.raycast(Ray{{}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    f.engine.destroy(a);
    // The checks come after a frame, so they do not claim that destroy() takes effect at once.
    f.run(1);
    EXPECT_FALSE(hit->collider);
    EXPECT_EQ(hit->gameObject(), nullptr);
    EXPECT_FALSE(f.world.raycast(Ray{{}, {0, 0, 1}}));
    EXPECT_EQ(f.world.colliderCount(), 0u);
}

// The body sits on the root and the collider on a child shifted by 1 along x. The hit must name
// the child as its object and the root's Rigidbody as its body.
TEST(Raycast, ChildColliderOfABodyReportsBoth) {
    PhysicsFixture f;
    SceneObject& root = f.object("body", {0, 0, 5});
    Rigidbody& rb = root.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    SceneObject& child = f.engine.createObject("child", &root.transform());
    child.transform().setLocalPosition({1, 0, 0});
    child.addComponent<BoxCollider>();
    const auto hit = f.world.raycast(Ray{{1, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &child);
    EXPECT_EQ(hit->rigidbody(), &rb);
    EXPECT_NEAR(hit->distance, 4.5f, 2e-3f);
    // The root has no collider of its own, and the child's box spans x 0.5 to 1.5, so a ray along
    // x 0 finds nothing.
    EXPECT_FALSE(f.world.raycast(Ray{{0, 0, 0}, {0, 0, 1}}));
}

TEST(BoxCast, OrientationTurnsTheBox) {
    PhysicsFixture f;
    // A post beside the path: a wide box reaches it only when turned so its width is across.
    f.box("post", {0.4f, 0, 5}, {0.1f, 1, 0.1f});
    // Half sizes. Unturned, the box reaches x 0.05 and passes the post, whose near side is at 0.4
    // - 0.05 = 0.35. A quarter turn about y swaps its width and depth: it now reaches x 0.5 and is
    // only 0.05 deep, so it travels 5 - 0.05 - 0.05 = 4.9.
    const Vec3 thin(0.05f, 0.5f, 0.5f);
    EXPECT_FALSE(f.world.boxCast({}, thin, {0, 0, 1}));
    const auto hit = f.world.boxCast({}, thin, {0, 0, 1}, math::euler(0, 90, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5 - 0.05f - 0.05f, 2e-3f);
}

TEST(BoxCast, AllHitsSkipOverlapsAtTheStart) {
    PhysicsFixture f;
    // Spans z -0.3 to 0.7 and so already overlaps the cast box, which starts at -0.05 to 0.05.
    f.box("start", {0, 0, 0.2f});
    f.box("a", {0, 0, 4});
    f.box("b", {0, 0, 8});
    // The limit of 10 lies well beyond b, whose near face is at 7.5, so distance does not decide
    // which colliders are listed.
    const auto hits = f.world.boxCastAll({}, kBox, {0, 0, 1}, Quat(1, 0, 0, 0), 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject()->name(), "a");
    EXPECT_EQ(hits[1].gameObject()->name(), "b");
}

// The closest-hit casts search the broadphase nearest first and stop at the closest hit; the
// all-hits casts still go the whole way with Bullet's own search. Over random scenes of
// every kind of collider (turned, scaled, triggers, layers, children of bodies) the closest
// hit is always the first of all hits, to the bit.
TEST(Raycast, NearestFirstSearchFindsTheFirstOfAllHits) {
    // These are the shape letters build() accepts; rng() % 5 below depends on there being five.
    const char shapes[] = {'b', 's', 'c', 'm', 'q'};
    // The fixed seed repeats the same scenes on each run. The standard fixes this generator's
    // sequence but not the algorithms of the distributions, so another standard library may
    // produce different scenes.
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> unit(0, 1);
    std::normal_distribution<float> normal(0, 1);
    // Three normal draws, normalized, spread directions evenly over the sphere; uniform draws from
    // a cube would favour its corners.
    auto direction = [&] { return math::normalize(Vec3(normal(rng), normal(rng), normal(rng))); };
    int hits = 0;
    for (int scene = 0; scene < 15; ++scene) {
        PhysicsFixture f;
        std::vector<SceneObject*> placed;
        // Over the 15 scenes the side grows from 4 to 32 and the number of colliders from 40 to
        // 180. The volume grows much faster, so the scenes go from crowded to sparse.
        const float side = 4 + 2.0f * scene;
        // Subtracting 0.5 centres the cube on the origin, so coordinates run from -side / 2 to
        // side / 2. Casts start from the same cube, and some begin inside a collider.
        auto anywhere = [&] { return (Vec3(unit(rng), unit(rng), unit(rng)) - 0.5f) * side; };
        for (int i = 0; i < 40 + 10 * scene; ++i) {
            // Each axis is scaled separately by 0.3 to 2.3, and layers run from 0 to 2, so the
            // mask for layer 1 used below leaves out part of every kind.
            Body b{"c" + std::to_string(i),
                   shapes[rng() % 5],
                   anywhere(),
                   Vec3(unit(rng), unit(rng), unit(rng)) * 360.0f,
                   Vec3(0.3f + 2 * unit(rng), 0.3f + 2 * unit(rng), 0.3f + 2 * unit(rng)),
                   static_cast<int>(rng() % 3)};
            b.trigger = rng() % 8 == 0;
            SceneObject& o = build(f, b);
            placed.push_back(&o);
            if (rng() % 6 == 0) {  // under a body: a child of its compound shape
                SceneObject& body = f.object("body" + std::to_string(i), anywhere());
                // No frame is stepped in this test, so bodies stay where they are put; only the
                // moves below change the scene.
                body.addComponent<Rigidbody>().setUseGravity(false);
                o.transform().setParent(&body.transform());
            }
        }
        for (int i = 0; i < 512; ++i) {
            // Now and then a collider moves or goes, between runs of casts through a still
            // scene (which the closest-hit casts search in a copy of the proxies' boxes).
            if (i % 50 == 49) placed[rng() % placed.size()]->transform().setPosition(anywhere());
            // True for i = 127, 255, 383 and 511. Four removals from at least 40 colliders never
            // empty the list, which the modulo by its size relies on.
            if (i % 128 == 127) {
                const std::size_t gone = rng() % placed.size();
                // Destroyed at once, as no frame runs here. The pointer then leaves the list, so a
                // later move cannot pick a dead object.
                f.engine.destroyImmediate(*placed[gone]);
                placed.erase(placed.begin() + std::ptrdiff_t(gone));
            }
            const Vec3 origin = anywhere();
            const Vec3 dir = direction();
            // Two casts in three have no limit. The rest stop within the length of one side, so
            // the limit can fall before, at or after the nearest collider.
            const float maxDistance = rng() % 3 ? kInfinity : side * unit(rng);
            const LayerMask mask = rng() % 4 ? kDefaultRaycastLayers : LayerMask::layer(1);
            const auto triggers =
                rng() % 2 ? QueryTriggerInteraction::UseGlobal : QueryTriggerInteraction::Ignore;
            // Half sizes: 0.05 to 1.05 across and upwards, and a fixed 0.05 in depth, as in kBox.
            const Vec3 half(0.05f + unit(rng), 0.05f + unit(rng), 0.05f);
            const Quat turn = math::lookRotation(direction());
            // closest and all run in parallel, index 0 for the ray and 1 for the box. Both calls
            // of a pair must get the same arguments, or the comparison means nothing.
            const std::optional<RaycastHit> closest[] = {
                f.world.raycast(Ray{origin, dir}, maxDistance, mask, triggers),
                f.world.boxCast(origin, half, dir, turn, maxDistance, mask, triggers)};
            const std::vector<RaycastHit> all[] = {
                f.world.raycastAll(Ray{origin, dir}, maxDistance, mask, triggers),
                f.world.boxCastAll(origin, half, dir, turn, maxDistance, mask, triggers)};
            for (int k = 0; k < 2; ++k) {
                // Puts the scene, the cast and its kind into a failure message, which with the
                // fixed seed is enough to find the case again.
                SCOPED_TRACE("scene " + std::to_string(scene) + ", cast " + std::to_string(i) +
                             (k ? ", box" : ", ray"));
                // Both searches must agree on whether anything is hit at all. An assertion,
                // because front() below needs a list that is not empty.
                ASSERT_EQ(closest[k].has_value(), !all[k].empty());
                if (!closest[k]) continue;
                ++hits;
                const RaycastHit& first = all[k].front();
                // Comparing the collider as well as the distance catches two searches that settle
                // a tie differently.
                EXPECT_EQ(closest[k]->collider.get(), first.collider.get());
                EXPECT_EQ(closest[k]->distance, first.distance);
                EXPECT_EQ(closest[k]->point, first.point);
                EXPECT_EQ(closest[k]->normal, first.normal);
            }
        }
    }
    // There are 15 x 512 = 7680 rounds of two casts each. The bar of 3840 asks for hits in more
    // than a quarter of the 15360 casts, so the loop cannot pass on misses alone.
    EXPECT_GT(hits, 15 * 512 / 2);  // the scenes are dense enough to test something
}

}  // namespace
}  // namespace hw::physics
