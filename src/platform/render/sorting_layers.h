#pragma once
// Sorting layers: the project's ordered list of named layers that decides which renderers
// draw over which, before render queues and distances. A layer's id never changes; its place
// in the list is its drawing order (later layers draw over earlier ones).
//
// The list starts as "Default" (id 0) followed by "Reticle" (drawn over the scene). It is a
// project setting shared by every engine of the process. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw::render {

struct SortingLayer {
    int id;
    std::string name;
};

class SortingLayers {
public:
    // Appends a layer (drawn over all others) and returns its id; an existing name returns
    // its id unchanged. Throws std::invalid_argument for an empty name.
    static int add(std::string name);
    static std::optional<int> idOf(std::string_view name);
    // The name of a layer id, or "" for an unknown id.
    static std::string nameOf(int id);
    // Position of the layer in the drawing order (0 for "Default"); unknown ids count as
    // "Default".
    static int order(int id);
    static std::vector<SortingLayer> all();
};

}  // namespace hw::render
