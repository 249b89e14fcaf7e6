#pragma once
// A scene for pixel probes: an engine with a small screen, a headless GL renderer, and a main
// camera at the origin looking along +z that clears to a known colour. Helpers make lit and
// unlit shapes and read pixels of rendered frames (x from the left, y from the top).

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_module.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace hw::gl::test {

using Rgba = std::array<int, 4>;

inline Rgba pixelAt(const render::Texture& image, int x, int y) {
    const auto* p = image.pixels().data() + (std::size_t(y) * image.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline std::string toString(const Rgba& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
           ", " + std::to_string(c[3]) + ")";
}

// Whether every channel of `actual` (alpha too unless ignored) is within `tolerance` of
// `expected` (0-255 values).
inline ::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance,
                                       bool withAlpha = false) {
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel " << toString(actual) << " is not within " << tolerance << " of "
                   << toString(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

inline Rgba bytes(const Color& c) {
    auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

class GlSceneTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 160;
    static constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};

    void SetUp() override {
        engine.log().setConsole(false);
        engine.screen().setSize(kWidth, kHeight);
        renderer = &GlRenderer::setUp(engine);
        SceneObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        camera->backgroundColor = kBackground;
    }

    // A shape ("cube", "quad", ...) at `position` with a material of `shader` in `color`.
    render::MeshRenderer& shape(const std::string& name, const std::string& mesh,
                                const Vec3& position, const std::string& shader,
                                const Color& color) {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<render::MeshFilter>().setMesh(render::Mesh::createBuiltin(mesh));
        auto& r = o.addComponent<render::MeshRenderer>();
        r.setMaterial(render::Material::withShader(shader)).setColor(color);
        return r;
    }

    // Renders the main camera at the screen size.
    std::unique_ptr<render::Texture> frame() {
        return renderer->renderCamera(*camera, kWidth, kHeight);
    }
    // Pixel where a world point lands in a frame of the screen size.
    Rgba probe(const render::Texture& image, const Vec3& world) {
        const Vec3 s = camera->worldToScreenPoint(world);
        return pixelAt(image, int(s.x), kHeight - 1 - int(s.y));
    }

    io::EngineWith<render::registerModule> engine;
    GlRenderer* renderer = nullptr;
    Camera* camera = nullptr;
};

}  // namespace hw::gl::test
