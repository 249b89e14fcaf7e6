#pragma once
// EngineWith<registerModule...>: an engine whose registry has the given modules registered
// from its construction on, for programs, tests and benchmarks that load scenes:
//
//   io::EngineWith<windows::registerModule, gaze::registerModule> engine;
//   io::loadScene(engine, "Scenes/Browser.scene.json");
//
// A module's entry registers the modules it builds on, so naming the top ones is enough.

#include "platform/engine/engine.h"
#include "platform/io/type_registry.h"

namespace hw::io {

template <auto... RegisterModule>
class EngineWith : public Engine {
public:
    EngineWith() { (RegisterModule(Registry::of(*this)), ...); }
};

}  // namespace hw::io
