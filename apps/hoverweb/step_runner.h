#pragma once
// StepRunner: what a scenario's steps act on while it runs, and the help they share: the
// engine and its platform, the camera, the input feed for inputs spread over frames, and
// the lookups of field targets and screen points, which fail the step (StepFailure) with a
// reason a reader of the results understands.
//
// Owned by the run (runner.cpp) for its whole length; each step kind (step_kinds.h) performs
// through it. Main thread only.

#include "apps/hoverweb/input_feed.h"
#include "apps/hoverweb/platform_setup.h"
#include "apps/hoverweb/scenario.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/io/json_reader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hw::app {

// A failed expectation or an input that could not be given.
struct StepFailure {
    std::string reason;
};

class StepRunner {
public:
    // `platform` is filled in by the run before the first step.
    StepRunner(Engine& engine, const Platform& platform, const Scenario& scenario,
               std::filesystem::path out);

    // Runs the step with its kind's performer; the reason when it fails.
    std::optional<std::string> attempt(const Step& step, io::Json& trace, double end);
    // Gives the inputs that take more than one frame (camera moves, typed keys, drags) their
    // part of the frame ending at `end`; frameRan() after the engine stepped.
    void feedFrame(double end);
    void frameRan() { mouseQueued_.reset(); }

    Engine& engine() { return engine_; }
    const Platform& platform() const { return platform_; }
    const Scenario& scenario() const { return scenario_; }
    const std::filesystem::path& out() const { return out_; }
    // The run's profile folder (set by the run before the first step).
    const std::filesystem::path& profileFolder() const { return profileFolder_; }
    void setProfileFolder(std::filesystem::path folder) { profileFolder_ = std::move(folder); }
    InputFeed& feed() { return feed_; }

    // The main camera, or the first one; fails the step when the scene has none.
    Camera& camera();
    // Moves the camera from where it is to `position` and `rotation` over `over` seconds
    // (at once for 0), starting in the frame that ends at `end`.
    void moveCamera(const Vec3& position, const Quat& rotation, double end, double over);
    // The pointer position queued for the coming frame, which relative moves start from.
    std::optional<Vec2>& mouseQueued() { return mouseQueued_; }

    // Notes a screen point in the trace. A point off the screen touches nothing, so the step
    // fails unless it says "outside": true; then it is given as it is (the scene must cope
    // with it), and the trace says so.
    void tracePoint(io::Json& trace, const Vec2& p, const char* what = "position");
    // The object a field target names (or its child), noted in the trace.
    SceneObject& targetObject(const FieldTarget& target, io::Json& trace);
    // A screen point as given, or where a field target is drawn.
    Vec2 screenPoint(const std::variant<Vec2, FieldTarget>& where, io::Json& trace);
    // A screen point as given, or where a point of an object is drawn: by the main camera,
    // or on a screen-overlay canvas, where the object's space is already in screen pixels.
    Vec2 screenPosition(const std::variant<Vec2, ObjectPoint>& where, io::Json& trace);

    // Components of a registered type in scene order, inactive objects included.
    std::vector<Component*> componentsOfType(const std::string& type);
    // The component a field target names.
    Component& componentAt(const FieldTarget& target);
    // A field's value in the scene-file form.
    static io::Json readField(const Component& component, const std::string& field);

private:
    struct CameraMove {
        Vec3 fromPos;
        Quat fromRot;
        Vec3 toPos;
        Quat toRot;
        double start;
        double over;
    };

    // The object a reference field points at: the reference itself, not its path, so the
    // copies of one template under one parent (which share a path) each give their own.
    SceneObject& referencedObject(const FieldTarget& target);

    Engine& engine_;
    const Platform& platform_;
    const Scenario& scenario_;
    std::filesystem::path out_;
    std::filesystem::path profileFolder_;
    std::optional<CameraMove> move_;
    InputFeed feed_{engine_.input()};
    std::optional<Vec2> mouseQueued_;
    // The step being performed (its "outside" permission).
    const Step* step_ = nullptr;
};

// Runs `aim`, whose std::invalid_argument says the target cannot be aimed at (a page point on
// an object without a page): the step fails with that reason.
template <class Aim>
auto aimed(Aim&& aim) {
    try {
        return aim();
    } catch (const std::invalid_argument& e) {
        throw StepFailure{e.what()};
    }
}

}  // namespace hw::app
