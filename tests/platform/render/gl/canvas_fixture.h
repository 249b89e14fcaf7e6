#pragma once
// Pixel probes of canvases: the GL scene with helpers for a world-space canvas 2 m ahead at one
// centimetre per canvas unit and graphics on it.

#include "platform/render/gl/gl_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <string>

namespace hw::gl::test {

class CanvasDrawTest : public GlSceneTest {
protected:
    // A world-space canvas 2 m ahead at one centimetre per canvas unit.
    ui::Canvas& worldCanvas() {
        SceneObject& o = engine.createObject("Canvas");
        o.transform().setPosition({0, 0, 2});
        o.transform().setLocalScale(Vec3(0.01f));
        auto& c = o.addComponent<ui::Canvas>();
        c.renderMode = ui::RenderMode::WorldSpace;
        return c;
    }
    template <class G>
    G& element(ui::Canvas& canvas, const std::string& name, Vec2 position, Vec2 size) {
        SceneObject& o = engine.createObject(name, &canvas.transform());
        o.transform().setLocalPosition(Vec3(position, 0));
        auto& g = o.addComponent<G>();
        ui::rectTransformOf(o)->sizeDelta = size;
        return g;
    }
};

}  // namespace hw::gl::test
