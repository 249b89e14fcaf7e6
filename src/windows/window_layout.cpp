/*
 * Writes a window layout as JSON text, reads it back, and derives the room's world map from it.
 * Reading goes from the root through each window to its look, and a bad value is reported on the
 * reader of the member that holds it. The key lists given to expectOnly have to stay in step with
 * what toJson writes.
 */
#include "windows/window_layout.h"

#include "platform/io/json_reader.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <sstream>

namespace hw::windows {
namespace {

bool parseHex(std::string_view text, std::uint64_t& value) {
    if (text.size() != 16) return false;
    // from_chars stops quietly at the first character that is not a digit, so the end is compared
    // too: "12G4..." parses as 12 but is refused. Sixteen digits fill 64 bits exactly and cannot
    // overflow.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

float readFloat(const io::JsonReader& object, std::string_view key, float fallback, float min,
                float max) {
    const auto member = object.find(key);
    if (!member) return fallback;
    const float value = member->asFloat();
    // Written as a negation so that NaN, for which both comparisons are false, is refused as well.
    if (!(value >= min && value <= max)) {
        std::ostringstream range;
        range << "expected a number from " << min << " to " << max;
        member->fail(range.str());
    }
    return value;
}

WindowLook readLook(const io::JsonReader& l) {
    l.expectOnly({"opacity", "hue", "brightness", "contrast", "saturation"});
    WindowLook look;
    // The defaults of WindowLook serve as fallbacks, so a look may leave out sliders.
    look.opacity = readFloat(l, "opacity", look.opacity, 0, 1);
    look.hue = readFloat(l, "hue", look.hue, 0, 1);
    look.brightness = readFloat(l, "brightness", look.brightness, 0, 1);
    look.contrast = readFloat(l, "contrast", look.contrast, 0, 1);
    look.saturation = readFloat(l, "saturation", look.saturation, 0, 1);
    return look;
}

WindowRecord readWindow(const io::JsonReader& w) {
    w.expectOnly({"anchor", "position", "rotation", "scale", "following", "look", "url"});
    WindowRecord record;
    // Read first because it decides whether a missing anchor is an error.
    record.following = w.get("following", false);
    if (auto anchor = w.find("anchor")) {
        if (!parseTrackableId(anchor->asString(), record.anchor)) {
            anchor->expected("an anchor id of two groups of 16 hexadecimal digits");
        }
    } else if (!record.following) {
        w.fail("an anchored window needs its \"anchor\"");
    }
    record.pose.position = w.at("position").asVec3();
    record.pose.rotation = w.at("rotation").asRotation();
    record.scale = readFloat(w, "scale", 1, 0.01f, 100);
    if (auto look = w.find("look")) record.look = readLook(*look);
    record.url = w.get("url", "");
    return record;
}

}  // namespace

bool parseTrackableId(const std::string& text, ar::TrackableId& id) {
    // 16 digits, a hyphen at index 16 and 16 more digits make 33. When the second half is bad the
    // first has already been written, so the id counts only on true.
    if (text.size() != 33 || text[16] != '-') return false;
    return parseHex(std::string_view(text).substr(0, 16), id.subId1) &&
           parseHex(std::string_view(text).substr(17), id.subId2);
}

ar::WorldMap WindowLayout::worldMap() const {
    ar::WorldMap map{room, {}};
    for (const WindowRecord& w : windows) {
        // A following window's pose is relative to the camera and would be meaningless in the
        // room's map.
        if (!w.following) map.anchors.push_back({w.anchor, w.pose});
    }
    return map;
}

std::string WindowLayout::toJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const WindowRecord& w : windows) {
        nlohmann::ordered_json record;
        if (!w.following) record["anchor"] = w.anchor.toString();
        const Vec3& p = w.pose.position;
        const Quat& q = w.pose.rotation;
        record["position"] = {p.x, p.y, p.z};
        // asRotation in readWindow has to take the same order, with w last.
        record["rotation"] = {q.x, q.y, q.z, q.w};
        record["scale"] = w.scale;
        record["following"] = w.following;
        record["look"] = {{"opacity", w.look.opacity},
                          {"hue", w.look.hue},
                          {"brightness", w.look.brightness},
                          {"contrast", w.look.contrast},
                          {"saturation", w.look.saturation}};
        record["url"] = w.url;
        list.push_back(std::move(record));
    }
    nlohmann::ordered_json root;
    root["version"] = kVersion;
    root["room"] = room;
    root["windows"] = std::move(list);
    return root.dump(2) + "\n";
}

WindowLayout WindowLayout::parse(const io::JsonReader& root) {
    if (!root.isObject()) root.expected("an object");
    root.expectOnly({"version", "room", "windows"});
    const io::JsonReader version = root.at("version");
    // Raising kVersion makes this refuse every layout saved under the old number.
    if (version.asInt() != kVersion) {
        version.fail("expected version " + std::to_string(kVersion));
    }
    WindowLayout layout;
    layout.room = root.get("room", "");
    for (const io::JsonReader& w : root.at("windows").items()) {
        layout.windows.push_back(readWindow(w));
    }
    return layout;
}

}  // namespace hw::windows
