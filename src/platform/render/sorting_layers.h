#pragma once
// Sorting layers: the project's ordered list of named layers that decides which renderers
// draw over which, before render queues and distances. A layer's id never changes; its place
// in the list is its drawing order (later layers draw over earlier ones).
//
// The modules that draw with a layer declare it from their registration entry, with a rank:
//   render::SortingLayers::declare("Reticle", 100);
// The list is "Default" (id 0, rank 0) and every declared layer, by rank, then by name, so the
// project-wide order does not depend on the order in which modules register. The layers of
// the project (src/platform/render/NOTES.md): "AR Planes" -100 (src/platform/ar), "Default" 0,
// "Reticle" 100 (src/gaze). A process-wide setting shared by every engine (declaring a layer
// again at its rank is a no-op). Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw::render {

struct SortingLayer {
    int id;
    std::string name;
    int rank;  // drawing order: higher ranks draw over lower ones
};

class SortingLayers {
public:
    // Declares a layer at `rank` ("Default" has 0) and returns its id. Declaring an existing
    // name again returns its id; throws std::invalid_argument for an empty name or for a
    // name declared before at another rank.
    static int declare(std::string name, int rank);
    // Appends a layer drawn over all others (a rank above every one so far) and returns its
    // id; an existing name returns its id unchanged. Throws std::invalid_argument for an
    // empty name.
    static int add(std::string name);
    static std::optional<int> idOf(std::string_view name);
    // The name of a layer id, or "" for an unknown id.
    static std::string nameOf(int id);
    // Position of the layer in the drawing order (0 for the lowest); unknown ids count as
    // "Default".
    static int order(int id);
    // Every layer in drawing order.
    static std::vector<SortingLayer> all();
};

}  // namespace hw::render
