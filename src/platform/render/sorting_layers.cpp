/*
 * Keeps the sorting layers in one function-local static list, created on first use and shared by
 * the methods here. Ids are found by a linear search, while a layer's index in the list serves as
 * its drawing order, so appending puts a new layer on top. Nothing here removes or reorders
 * entries.
 */
#include "platform/render/sorting_layers.h"

#include <algorithm>
#include <stdexcept>

namespace hw::render {

namespace {
std::vector<SortingLayer>& layers() {
    static std::vector<SortingLayer> list = {{0, "Default"}, {1, "Reticle"}};
    return list;
}

const SortingLayer* byId(int id) {
    for (const SortingLayer& l : layers()) {
        if (l.id == id) return &l;
    }
    return nullptr;
}
}  // namespace

int SortingLayers::add(std::string name) {
    if (name.empty()) throw std::invalid_argument("a sorting layer needs a name");
    if (auto id = idOf(name)) return *id;
    int next = 0;
    // One more than the highest id in use: ids 0 and 1 give 2.
    for (const SortingLayer& l : layers()) next = std::max(next, l.id + 1);
    layers().push_back({next, std::move(name)});
    return next;
}

std::optional<int> SortingLayers::idOf(std::string_view name) {
    for (const SortingLayer& l : layers()) {
        if (l.name == name) return l.id;
    }
    return std::nullopt;
}

std::string SortingLayers::nameOf(int id) {
    const SortingLayer* l = byId(id);
    return l ? l->name : std::string();
}

int SortingLayers::order(int id) {
    const auto& list = layers();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id) return static_cast<int>(i);
    }
    // Id 0 is in the list from the start, so this second call finds it and goes no deeper.
    return order(0);
}

std::vector<SortingLayer> SortingLayers::all() {
    return layers();
}

}  // namespace hw::render
