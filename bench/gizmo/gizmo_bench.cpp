// The transform gizmo's costs: one gizmo frame with 100 selected objects during a move drag,
// and during a rotate drag with the drag label about each pivot (target 100 us); one frame of a
// world-axis scale drag on the faceted sphere of 5,184 vertices, baked into its mesh (target 1 ms);
// selecting an object of 2,000 triangles, wires created (target 20 ms); a headless frame drawing
// those 2,000 wires against the same frame without them (target: at most 2 ms more on llvmpipe);
// push and undo of a drag of 10 objects of 10,000 vertices each (target 2 ms each), with the
// history's memory after 100 pushes that changed no vertices as a counter (target under 1 MB).
// BM_WireFrame: the renderer's frame, 0 without the wireframe, 1 with the 2,000 wires drawn.
// BM_WireFrameTurning: a whole engine frame (update, late update, rendering) while the object
// turns, 0 unselected, 1 selected (its wires follow the object every frame).

#include "gizmo/gizmo_history.h"
#include "gizmo/gizmo_meshes.h"
#include "gizmo/gizmo_script.h"
#include "gizmo/gizmo_selectable.h"
#include "gizmo/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace hw::gizmo {
namespace {

constexpr int kHandleLayer = 8;

class Scene {
public:
    explicit Scene(bool render = false) {
        engine.log().setConsole(false);
        engine.screen().setSize(960, 540);
        physics::PhysicsWorld::setUp(engine);
        if (render) renderer = &gl::GlRenderer::setUp(engine, gl::RendererOptions{});
        SceneObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition(Vec3(0, 0, -10));
        camera = &cam.addComponent<Camera>();
    }
    gizmoScript& gizmo() {
        SceneObject& root = engine.createObject("Gizmo");
        gizmoScript& g = root.addComponent<gizmoScript>();
        g.tagToFind = "Selectable";
        g.maskSel = LayerMask::layer(kHandleLayer);
        // Handles reach along their forward axis, as the scene's do, so that the pointer
        // can find one of them.
        auto handle = [&](const char* name) {
            SceneObject& h = engine.createObject(name, &root.transform());
            h.setLayer(kHandleLayer);
            auto& box = h.addComponent<physics::BoxCollider>();
            box.setCenter(Vec3(0, 0, 0.7f));
            box.setSize(Vec3(0.1f, 0.1f, 0.8f));
            h.addComponent<render::MeshRenderer>();
            return Ref<SceneObject>(&h);
        };
        g.xArrow = handle("xArrow");
        g.yArrow = handle("yArrow");
        g.zArrow = handle("zArrow");
        g.xPlane = handle("xPlane");
        g.yPlane = handle("yPlane");
        g.zPlane = handle("zPlane");
        g.xScale = handle("xScale");
        g.par = Ref<SceneObject>(&engine.createObject("par"));
        return g;
    }
    SceneObject& object(const std::string& name, const Vec3& p,
                        std::unique_ptr<render::Mesh> mesh) {
        SceneObject& o = engine.createObject(name);
        o.setTag("Selectable");
        o.transform().setPosition(p);
        o.addComponent<render::MeshFilter>().setMesh(std::move(mesh));
        o.addComponent<render::MeshRenderer>();
        o.addComponent<gizmoSelectable>();
        return o;
    }
    void frame() { engine.step(1.0f / 60); }
    // Points at the handle as a user would and presses on it; false when it was not grabbed.
    bool grab(gizmoScript& g, const Ref<SceneObject>& handle) {
        const Vec3 point = handle->transform().transformPoint(Vec3(0, 0, 0.7f));
        engine.input().queueMousePosition(Vec2(camera->worldToScreenPoint(point)));
        frame();
        frame();
        engine.input().queueMouseButton(0, true);
        frame();
        return g.selected == handle;
    }

    io::EngineWith<gizmo::registerModule> engine;
    gl::GlRenderer* renderer = nullptr;
    Camera* camera = nullptr;
};

// A mesh of `vertices` vertices without triangles.
std::unique_ptr<render::Mesh> pointCloud(int vertices) {
    auto mesh = std::make_unique<render::Mesh>();
    std::vector<Vec3> v(vertices);
    for (int i = 0; i < vertices; ++i) v[i] = Vec3(float(i % 100), float(i / 100), 0) * 0.01f;
    mesh->setVertices(std::move(v));
    return mesh;
}

void BM_MoveDragFrame(benchmark::State& state) {
    Scene s;
    gizmoScript& g = s.gizmo();
    for (int i = 0; i < int(state.range(0)); ++i) {
        SceneObject& o = s.object("O" + std::to_string(i), Vec3(float(i % 10), float(i / 10), 0),
                                  render::Mesh::createBuiltin("cube"));
        o.getComponent<gizmoSelectable>()->selected = true;
        o.getComponent<gizmoSelectable>()->showHighlight = false;
    }
    s.frame();
    s.frame();
    // Grab the x arrow and hold the button; the pointer swings to and fro along x.
    if (!s.grab(g, g.xArrow)) {
        state.SkipWithError("the x arrow was not grabbed");
        return;
    }
    Input& input = s.engine.input();
    const Vec2 from = input.mousePosition();
    const Vec3 start = g.transform().position();
    float x = 0, step = 3;
    for (auto _ : state) {
        if (x > 150 || x < -150) step = -step;
        x += step;
        input.queueMousePosition(from + Vec2(x, 0));
        input.beginFrame();
        g.update();
    }
    if (g.transform().position() == start) state.SkipWithError("the drag moved nothing");
}
BENCHMARK(BM_MoveDragFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

// A rotate drag of 100 selected objects with the drag label shown, about each pivot (0 the
// median point, 1 each object's origin, 2 the active object).
void BM_RotateDragFrame(benchmark::State& state) {
    Scene s;
    gizmoScript& g = s.gizmo();
    g.type = GizmoMode::Rotate;
    g.pivot = Pivot(state.range(0));
    g.yRot = Ref<SceneObject>(&s.engine.createObject("yRot", &g.transform()));
    g.yRot->setLayer(kHandleLayer);
    auto& box = g.yRot->addComponent<physics::BoxCollider>();
    box.setCenter(Vec3(0, 0, 0.7f));
    box.setSize(Vec3(0.1f, 0.1f, 0.8f));
    SceneObject& label = s.engine.createObject("Label");
    label.addComponent<ui::RectTransform>();
    s.engine.createObject("Numbers", &label.transform()).addComponent<ui::Text>();
    g.label = Ref<SceneObject>(&label);
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = s.object("O" + std::to_string(i), Vec3(float(i % 10), float(i / 10), 0),
                                  render::Mesh::createBuiltin("cube"));
        o.getComponent<gizmoSelectable>()->selected = true;
        o.getComponent<gizmoSelectable>()->showHighlight = false;
    }
    s.frame();
    s.frame();
    if (!s.grab(g, g.yRot)) {
        state.SkipWithError("the y ring was not grabbed");
        return;
    }
    Input& input = s.engine.input();
    const Vec2 from = input.mousePosition();
    float x = 0, step = 3;
    for (auto _ : state) {
        if (x > 150 || x < -150) step = -step;
        x += step;
        input.queueMousePosition(from + Vec2(x, 0));
        input.beginFrame();
        g.update();
    }
    if (!label.activeSelf()) state.SkipWithError("the label was not shown");
}
BENCHMARK(BM_RotateDragFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_WorldScaleDragFrame(benchmark::State& state) {
    Scene s;
    gizmoScript& g = s.gizmo();
    g.type = GizmoMode::Scale;
    g.scales = true;
    SceneObject& o = s.object("Sphere", Vec3(0), makeFacetedSphere(36, 24));
    o.transform().setLocalEulerAngles(Vec3(0, 45, 0));
    o.getComponent<gizmoSelectable>()->selected = true;
    o.getComponent<gizmoSelectable>()->showHighlight = false;
    s.frame();
    s.frame();
    // Grab the x scale handle and hold the button; the pointer swings to and fro.
    if (!s.grab(g, g.xScale)) {
        state.SkipWithError("the x scale handle was not grabbed");
        return;
    }
    Input& input = s.engine.input();
    const Vec2 from = input.mousePosition();
    float x = 0, step = 2;
    for (auto _ : state) {
        if (x > 80 || x < -80) step = -step;
        x += step;
        input.queueMousePosition(from + Vec2(x, 0));
        input.beginFrame();
        g.update();
    }
    state.counters["vertices"] =
        double(o.getComponent<render::MeshFilter>()->sharedMesh()->vertexCount());
}
BENCHMARK(BM_WorldScaleDragFrame)->Unit(benchmark::kMicrosecond);

void BM_SelectWithWires(benchmark::State& state) {
    Scene s;
    s.gizmo();
    SceneObject& o = s.object("Mesh", Vec3(0), makeFacetedSphere(50, 20));  // 2,000 triangles
    gizmoSelectable& sel = *o.getComponent<gizmoSelectable>();
    s.frame();
    for (auto _ : state) {
        sel.selected = true;
        sel.update();  // draws the wires
        state.PauseTiming();
        sel.selected = false;
        s.frame();  // the wires are destroyed at the end of this frame
        state.ResumeTiming();
    }
    state.counters["wires"] =
        double(o.getComponent<render::MeshFilter>()->sharedMesh()->triangles().size() / 3);
}
BENCHMARK(BM_SelectWithWires)->Unit(benchmark::kMillisecond)->Iterations(20);

// A rendered scene with an object of 2,000 triangles, selected when `selected`. The object
// itself is drawn in both cases, so the difference is what its wires add to a frame that
// shows it.
struct WireScene {
    explicit WireScene(bool selected) : s(true) {
        s.gizmo();
        object = &s.object("Mesh", Vec3(0, 0, 0), makeFacetedSphere(50, 20));
        object->getComponent<render::MeshRenderer>()->setMaterial(
            render::Material::withShader("Standard"));
        object->transform().setLocalScale(Vec3(4));
        object->getComponent<gizmoSelectable>()->selected = selected;
        s.frame();
        s.frame();
    }
    Scene s;
    SceneObject* object = nullptr;
};

void BM_WireFrame(benchmark::State& state) {
    WireScene w(state.range(0) != 0);
    for (auto _ : state) {
        w.s.renderer->render();
        w.s.renderer->finishGpu();  // the frame is drawn, not just handed to the driver
    }
    state.counters["wires"] = double(state.range(0) ? 2000 : 0);
}
BENCHMARK(BM_WireFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WireFrameTurning(benchmark::State& state) {
    WireScene w(state.range(0) != 0);
    float angle = 0;
    for (auto _ : state) {
        angle += 1;
        w.object->transform().setLocalEulerAngles(Vec3(0, angle, 0));
        w.s.frame();
        w.s.renderer->finishGpu();
    }
    state.counters["wires"] = double(state.range(0) ? 2000 : 0);
}
BENCHMARK(BM_WireFrameTurning)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

struct HistoryScene {
    HistoryScene() {
        for (int i = 0; i < 10; ++i) {
            SceneObject& o = s.engine.createObject("O" + std::to_string(i));
            o.addComponent<render::MeshFilter>().setMesh(pointCloud(10000));
            objects.emplace_back(&o);
        }
    }
    void move(bool vertices) {
        for (const auto& o : objects) {
            o->transform().setPosition(o->transform().position() + Vec3(0.25f, 0, 0));
            if (vertices) {
                render::Mesh& m = o->getComponent<render::MeshFilter>()->mesh();
                std::vector<Vec3> v = m.vertices();
                v[0].x += 1;
                m.setVertices(std::move(v));
            }
        }
    }
    Scene s;
    std::vector<Ref<SceneObject>> objects;
};

void BM_HistoryPush(benchmark::State& state) {
    HistoryScene h;
    GizmoHistory history(100);
    for (auto _ : state) {
        history.saveSelectedState(h.objects);
        state.PauseTiming();
        h.move(state.range(0) != 0);
        state.ResumeTiming();
        history.addToHistory();
    }
}
BENCHMARK(BM_HistoryPush)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HistoryUndo(benchmark::State& state) {
    HistoryScene h;
    GizmoHistory history(100);
    for (auto _ : state) {
        state.PauseTiming();
        history.saveSelectedState(h.objects);
        h.move(state.range(0) != 0);
        history.addToHistory();
        state.ResumeTiming();
        history.returnHistory();
    }
}
BENCHMARK(BM_HistoryUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HistoryMemory(benchmark::State& state) {
    HistoryScene h;
    for (auto _ : state) {
        GizmoHistory history(100);
        for (int i = 0; i < 100; ++i) {
            history.saveSelectedState(h.objects);
            h.move(false);
            history.addToHistory();
        }
        state.counters["bytes"] = double(history.memoryBytes());
        state.counters["emptyBytes"] = double(GizmoHistory(100).memoryBytes());
    }
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hw::gizmo
