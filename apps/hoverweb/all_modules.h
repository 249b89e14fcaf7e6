#pragma once
// Every module of the program, registered in one call: what the program, and the tests and
// benchmarks that run its scenes, register with each engine they make.

#include "platform/io/engine_with.h"
#include "platform/io/type_registry.h"

namespace hw::app {

void registerAllModules(io::Registry& registry);

// An engine with every module registered.
using ProgramEngine = io::EngineWith<registerAllModules>;

}  // namespace hw::app
