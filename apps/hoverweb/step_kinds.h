#pragma once
// Every kind of scenario step, in one table: the name a step gives it in a scenario file,
// when it runs, how its value is read into an Action and what performing it does. The file
// reader (scenario.cpp) finds a step's kind by name, the runner by its Action.
//
// The table is fixed at compile time, in the order of the Action alternatives. Reading fails
// at the value's JSON path (io::FileError); performing fails the step (StepFailure). Main
// thread only for performing.

#include "apps/hoverweb/scenario.h"
#include "platform/io/json_reader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace hw::app {

class StepRunner;

struct StepKind {
    std::string_view name;
    std::size_t action = 0;  // the Action alternative it reads
    // Inputs are given before the frame they fall in; checks look at that frame once it ran.
    bool check = false;
    // May take "within" seconds to hold.
    bool waits = false;
    // Lands on a screen point, so it may say "outside": true.
    bool pointer = false;
    // Reads the step's value; `scenario` is read up to its steps.
    Action (*read)(const io::JsonReader& value, const Scenario& scenario) = nullptr;
    // Performs the step in the frame ending at `end`, noting what it did in `trace`.
    void (*perform)(StepRunner& run, const Action& action, io::Json& trace, double end) = nullptr;
};

// The kind named `name`, or null.
const StepKind* findStepKind(std::string_view name);
const StepKind& stepKindOf(const Action& action);
// "camera, tap, ... or expect", for messages.
std::string stepKindNames();

}  // namespace hw::app
