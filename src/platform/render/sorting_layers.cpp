#include "platform/render/sorting_layers.h"

#include <algorithm>
#include <stdexcept>

namespace hw::render {

namespace {

// In drawing order.
std::vector<SortingLayer>& layers() {
    static std::vector<SortingLayer> list = {{0, "Default", 0}};
    return list;
}

const SortingLayer* byName(std::string_view name) {
    for (const SortingLayer& l : layers()) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

int insert(std::string name, int rank) {
    auto& list = layers();
    int next = 0;
    for (const SortingLayer& l : list) next = std::max(next, l.id + 1);
    const auto at = std::find_if(list.begin(), list.end(), [&](const SortingLayer& l) {
        return l.rank > rank || (l.rank == rank && l.name > name);
    });
    list.insert(at, {next, std::move(name), rank});
    return next;
}

}  // namespace

int SortingLayers::declare(std::string name, int rank) {
    if (name.empty()) throw std::invalid_argument("a sorting layer needs a name");
    if (const SortingLayer* l = byName(name)) {
        if (l->rank != rank) {
            throw std::invalid_argument("sorting layer \"" + name + "\" is declared with rank " +
                                        std::to_string(l->rank) + ", not " + std::to_string(rank));
        }
        return l->id;
    }
    return insert(std::move(name), rank);
}

int SortingLayers::add(std::string name) {
    if (name.empty()) throw std::invalid_argument("a sorting layer needs a name");
    if (const SortingLayer* l = byName(name)) return l->id;
    return insert(std::move(name), layers().back().rank + 1);
}

std::optional<int> SortingLayers::idOf(std::string_view name) {
    if (const SortingLayer* l = byName(name)) return l->id;
    return std::nullopt;
}

std::string SortingLayers::nameOf(int id) {
    for (const SortingLayer& l : layers()) {
        if (l.id == id) return l.name;
    }
    return {};
}

int SortingLayers::order(int id) {
    const auto& list = layers();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id) return static_cast<int>(i);
    }
    return order(0);
}

std::vector<SortingLayer> SortingLayers::all() {
    return layers();
}

}  // namespace hw::render
