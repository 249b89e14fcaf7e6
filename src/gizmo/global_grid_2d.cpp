/*
 * Turns a grid size and a cell size into a cell count, then places two crossing bars for each line
 * index from 0 to that count. The fine and the coarse grid share this path and differ only in the
 * member function passed to drawGrid(), which picks the cell size, bar width and material. A
 * rebuild destroys the old bars and runs the same generation as start().
 */
#include "gizmo/global_grid_2d.h"

#include "gizmo/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/render/mesh_renderer.h"

#include <cmath>
#include <sstream>

namespace hw::gizmo {

void registerGlobalGrid2d(io::Registry& registry) {
    io::registerComponent<globalGrid2D>(registry, "globalGrid2D")
        .field("cellSize", &globalGrid2D::cellSize)
        .field("wireSize", &globalGrid2D::wireSize)
        .field("material", &globalGrid2D::material)
        .field("outterCellSize", &globalGrid2D::outterCellSize)
        .field("outterWireSize", &globalGrid2D::outterWireSize)
        .field("outterMaterial", &globalGrid2D::outterMaterial)
        .field("outterCell", &globalGrid2D::outterCell)
        .field("gridSize", &globalGrid2D::gridSize)
        .field("endLine", &globalGrid2D::endLine)
        .field("lineObj", &globalGrid2D::lineObj)
        .field("regenerateGrid", &globalGrid2D::regenerateGrid);
}

void globalGrid2D::start() {
    generateGrid();
}

void globalGrid2D::update() {
    if (!regenerateGrid) return;
    // Destroys every child, not just bars, so nothing else should be parented here. It has to come
    // before generateGrid(), or the new bars would go as well.
    for (Transform* c : transform().children()) engine().destroy(c->gameObject());
    generateGrid();
    regenerateGrid = false;
}

void globalGrid2D::generateGrid() {
    if (!lineObj) {
        engine().log().warning("globalGrid2D on '" + gameObject().path() +
                               "': lineObj is not set; no grid is drawn");
        return;
    }
    drawGrid(cellSize, &globalGrid2D::drawLines);
    if (outterCell) drawGrid(outterCellSize, &globalGrid2D::drawOutterLines);
}

void globalGrid2D::drawGrid(float cell, void (globalGrid2D::*draw)(int, int)) {
    // Halves round to the even neighbour (the default floating-point rounding mode).
    const double count = std::nearbyint(static_cast<double>(gridSize) / cell);
    // Written as a negated test so that NaN (0 / 0) is refused too, along with the infinity from a
    // zero cell size. This also keeps the cast to int within range.
    if (!(std::fabs(count) <= kMaxCells)) {
        std::ostringstream text;
        text << "globalGrid2D on '" << gameObject().path() << "': gridSize " << gridSize
             << " / cell size " << cell << " is not a cell count up to " << kMaxCells
             << "; that grid is not drawn";
        engine().log().warning(text.str());
        return;
    }
    const int n = static_cast<int>(count);
    // n cells have n + 1 lines, hence the inclusive end; a negative count draws nothing.
    for (int i = 0; i <= n; ++i) {
        const bool border = i == 0 || i == n;
        if (!border || endLine) (this->*draw)(i, n);
    }
}

void globalGrid2D::drawLines(int i, int cells) {
    drawBars(i, cells, cellSize, wireSize, material);
}

void globalGrid2D::drawOutterLines(int i, int cells) {
    drawBars(i, cells, outterCellSize, outterWireSize, outterMaterial);
}

void globalGrid2D::drawBars(int i, int cells, float cell, float width,
                            const Ref<render::Material>& barMaterial) {
    const float h = cell * static_cast<float>(cells) * 0.5f;
    // Centres the lines on zero: with cell 1 and 12 cells h is 6, so index 0 lies at -6, index 3
    // at -3 and index 12 at 6.
    const float zi = cell * static_cast<float>(i) - h;
    // The first bar runs along x at z = zi, the second along z at x = zi.
    const Vec3 ends[2][2] = {{{-h, 0, zi}, {h, 0, zi}}, {{zi, 0, -h}, {zi, 0, h}}};
    for (const auto& [from, to] : ends) {
        SceneObject& bar = io::instantiate(*lineObj, from, math::identity(), nullptr);
        bar.transform().setParent(&transform(), true);
        if (render::MeshRenderer* r = bar.getComponent<render::MeshRenderer>())
            r->setSharedMaterial(barMaterial);
        bar.transform().setPosition(from);
        bar.transform().lookAt(to);
        // The bar starts at its own position and only z is stretched to the full length, so the
        // template has to span 0 to 1 on its z axis to end at the far edge.
        bar.transform().setLocalScale(Vec3(width, width, glm::distance(from, to)));
    }
}

}  // namespace hw::gizmo
