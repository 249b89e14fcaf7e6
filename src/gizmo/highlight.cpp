/*
 * Copies three entries of a shared vertex array into the line renderer on the same object. The
 * array is not a registered field, so updateWires() does nothing until obj has been assigned.
 */
#include "gizmo/highlight.h"

#include "gizmo/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/render/line_renderer.h"

#include <string>

namespace hw::gizmo {

void registerHighlight(io::Registry& registry) {
    io::registerComponent<highlight>(registry, "highlight")
        .field("p1", &highlight::p1)
        .field("p2", &highlight::p2)
        .field("p3", &highlight::p3);
}

void highlight::updateWires() {
    if (!line_) line_ = Ref<render::LineRenderer>(getComponent<render::LineRenderer>());
    render::LineRenderer* line = line_.get();
    if (!line || !obj) return;
    const auto n = static_cast<int>(obj->size());
    // All three indices are checked before anything is written, so a line never mixes old and new
    // corners. With 24 vertices, 0 to 23 pass and 24 is refused.
    for (int p : {p1, p2, p3}) {
        if (p < 0 || p >= n) {
            if (badVertex_.first()) {
                engine().log().warning("highlight on '" + gameObject().path() + "': vertex " +
                                       std::to_string(p) + " is outside the mesh's " +
                                       std::to_string(n) + " vertices; the wire keeps its place");
            }
            return;
        }
    }
    line->positions.assign({(*obj)[p1], (*obj)[p2], (*obj)[p3]});  // keeps the array it has
}

}  // namespace hw::gizmo
