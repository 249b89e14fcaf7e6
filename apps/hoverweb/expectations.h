#pragma once
// The checks of an expect step: a component's field, a count of components, log lines, an
// object's state and pose, debug lines, a pixel of the picture. Reading one fails at its JSON
// path; checking one throws StepFailure with what was expected and what was found, and notes
// the actual value in the step's trace. Main thread only.

#include "apps/hoverweb/scenario.h"
#include "apps/hoverweb/step_runner.h"
#include "platform/io/json_reader.h"

namespace hw::app {

// The expectation an expect step's value describes; `scenario` is read up to its steps.
ExpectAction readExpect(const io::JsonReader& r, const Scenario& scenario);

// Checks the expectation in the frame just run.
void check(StepRunner& run, const ExpectAction& expect, io::Json& trace);

}  // namespace hw::app
