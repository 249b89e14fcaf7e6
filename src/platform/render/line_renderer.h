#pragma once
// LineRenderer: a polyline through its positions, drawn as a camera-facing strip whose width
// and colour run from the start values at the first position to the end values at the last.
//
// Positions are world points when useWorldSpace is set (the object's pose is then ignored),
// else points in the object's local space. Without a material the renderer draws with
// "hoverweb/Vertex Color". Main thread only.

#include "platform/engine/math.h"
#include "platform/render/renderer.h"

#include <vector>

namespace hw::render {

class LineRenderer final : public Renderer {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;  // joins the last position back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New count; added positions are the origin.
    void setPositionCount(int count);
    // Throws std::out_of_range for an index outside the positions.
    void setPosition(int index, const Vec3& position);
    Vec3 getPosition(int index) const;
    void setPositions(std::vector<Vec3> points) { positions = std::move(points); }

    // The positions in world space.
    std::vector<Vec3> worldPositions() const;
    Bounds bounds() const override;
};

}  // namespace hw::render
