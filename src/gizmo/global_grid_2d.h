#pragma once
// globalGrid2D: a flat reference grid on the world's horizontal plane (y = 0), centred on the
// world origin, made of bars copied from the template `lineObj` and stretched from one edge
// of the grid to the other: a fine grid of `cellSize` cells and, optionally, a coarse grid of
// `outterCellSize` cells. Built at start-up; rebuilt in the frame after `regenerateGrid` is
// set (the flag clears itself).
//
// The bars are children of the grid's object, which owns them. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw {
class SceneObject;
}  // namespace hw
namespace hw::render {
class Material;
}  // namespace hw::render

namespace hw::gizmo {

class globalGrid2D : public Behaviour {
public:
    float cellSize = 1;
    float wireSize = 0.06f;
    Ref<render::Material> material;
    float outterCellSize = 10;
    float outterWireSize = 0.2f;
    Ref<render::Material> outterMaterial;
    bool outterCell = true;
    float gridSize = 12;
    bool endLine = true;
    Ref<SceneObject> lineObj;
    bool regenerateGrid = false;

    void start() override;
    void update() override;

    // More cells than this per direction is refused (logged): it would make millions of bars.
    static constexpr int kMaxCells = 10000;

private:
    void generateGrid();
    void drawLines(int i, int cells);
    void drawOutterLines(int i, int cells);
    // Draws the bars of one grid (fine or coarse) by drawing the bar pairs at every index.
    void drawGrid(float cell, void (globalGrid2D::*draw)(int, int));
    void drawBars(int i, int cells, float cell, float width,
                  const Ref<render::Material>& barMaterial);
};

}  // namespace hw::gizmo
