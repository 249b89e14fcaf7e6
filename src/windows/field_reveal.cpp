#include "windows/field_reveal.h"

#include "platform/engine/transform.h"
#include "platform/webview/web_view.h"

#include <algorithm>
#include <cmath>

namespace hw::windows {

float keyboardCoverTop(const webview::WebView& page, const webview::WebView& keyboard, Vec3 eye) {
    const float height = static_cast<float>(page.pixelSize().height);
    float top = height;
    const Transform& pt = page.transform();
    const Vec3 from = pt.inverseTransformPoint(eye);
    float left = 2, right = -1;  // the keyboard's top edge across the page, 0..1
    float edge = height;
    for (const float side : {-0.5f, 0.5f}) {
        const Vec3 corner =
            keyboard.transform().transformPoint(Vec3(side * keyboard.size().x, 0, 0));
        const Vec3 to = pt.inverseTransformPoint(corner) - from;
        if (std::abs(to.z) < 1e-9f) return top;  // seen edge-on
        const float along = -from.z / to.z;
        // Seen across the page only when the page lies beyond the keyboard (or the keyboard
        // on it): along the sight line the page comes at or after the corner.
        if (!(along >= 1 - 1e-4f)) return top;
        const Vec2 point = page.surfacePointFromLocal(from + to * along);
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        edge = std::min(edge, point.y * height);
    }
    if (right < 0 || left > 1) return top;  // beside the page
    return std::clamp(edge, 0.0f, top);
}

float revealScroll(const web::PageField& field, float coverTop, float pageHeight) {
    const float margin = std::clamp(field.size.y * 0.5f, pageHeight * 0.04f, pageHeight * 0.1f);
    const float bottom = field.position.y + field.size.y;
    const float needed = bottom + margin - coverTop;
    if (!(needed > 0.5f)) return 0;
    // A field taller than the room above the keyboard shows from its top.
    const float most = field.position.y - margin;
    return std::max(0.0f, std::min(needed, most));
}

}  // namespace hw::windows
