#pragma once
// WindowLayout: the windows of a room as they are kept between runs, and their file.
//
//   { "version": 1, "room": "living-room",
//     "windows": [
//       { "anchor": "000000000000A7C4-0000000000000003",
//         "position": [0.2, 1.3, 1.1], "rotation": [0, 0, 0, 1],   // in the room's frame
//         "scale": 1, "following": false,
//         "look": { "opacity": 1, "hue": 0.5, "brightness": 0.5, "contrast": 0.5,
//                   "saturation": 0.5 },              // the settings sliders, 0 to 1
//         "url": "https://example.org/" } ] }
//
// An anchored window sits at its anchor; "position" and "rotation" are the anchor's pose in
// the room, so the layout also holds the room's world map. A following window (attached to
// the camera) keeps its pose relative to the camera there instead, and no anchor.
// Windows are listed in the order they opened, which "Bring windows here" keeps.
//
// Errors name the file, the JSON path and what was expected (io::FileError).

#include "platform/ar/ar_types.h"
#include "platform/ar/world_map.h"
#include "platform/engine/math.h"

#include <string>
#include <vector>

namespace hw::io {
class JsonReader;
}

namespace hw::windows {

// The five settings sliders' values, 0 to 1 (0.5 leaves a colour setting neutral).
struct WindowLook {
    float opacity = 1;
    float hue = 0.5f;
    float brightness = 0.5f;
    float contrast = 0.5f;
    float saturation = 0.5f;
    bool operator==(const WindowLook&) const = default;
};

struct WindowRecord {
    ar::TrackableId anchor;  // zero for a following window
    ar::Pose pose;
    float scale = 1;
    bool following = false;
    WindowLook look;
    std::string url;
};

struct WindowLayout {
    static constexpr int kVersion = 1;

    std::string room;
    std::vector<WindowRecord> windows;

    // The anchored windows' anchors, for a later session to look for.
    ar::WorldMap worldMap() const;

    std::string toJson() const;
    static WindowLayout parse(const io::JsonReader& root);
};

// "000000000000A7C4-0000000000000003" back into an id; false when the text is not one.
bool parseTrackableId(const std::string& text, ar::TrackableId& id);

}  // namespace hw::windows
