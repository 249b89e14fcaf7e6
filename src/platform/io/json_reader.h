#pragma once
// Reading JSON files with errors that say where: every error names the file, the JSON path
// (e.g. `objects[3].components[1].rotateSensivity`) and what was expected.
//
//   JsonReader root = JsonReader::load("scenes/browser.json");
//   float fps = root.get("fps", 60.0f);
//   for (JsonReader step : root.at("steps").items()) { ... step.at("at").asFloat() ... }
//
// All readers share the document they were loaded from; they are cheap to copy.

#include "platform/engine/math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hw::io {

using Json = nlohmann::json;

// "file: path: message" (the path part is left out for errors about the whole file).
class FileError : public std::runtime_error {
public:
    FileError(std::string file, std::string jsonPath, std::string message);
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return path_; }
    const std::string& message() const { return message_; }

private:
    std::string file_, path_, message_;
};

// Outside text as messages quote it: at most kMaxQuoted bytes, longer text cut with "...",
// so a huge name in a file never makes a huge error line. quotedText() adds the quotes.
inline constexpr std::size_t kMaxQuoted = 60;
std::string clipped(std::string_view text);
std::string quotedText(std::string_view text);

// Short description of a JSON value for messages: `"abc"`, `12`, `an object`, ...
std::string describeJson(const Json& value);

// Arrays and objects nest at most this deep in a file: deeper documents are refused when
// they are read, so everything that walks a document (loaders, copies, dumps) may recurse.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Files larger than this are refused before they are read, so no input can make a reader
// take memory without bound (a setting; the default holds a 100,000-page site map with
// room to spare). Applies to every file read through readFileText / JsonReader::load.
inline constexpr std::uintmax_t kDefaultMaxFileBytes = 64u << 20;
std::uintmax_t maxFileBytes();
void setMaxFileBytes(std::uintmax_t bytes);

// The whole text of a regular file of at most maxFileBytes(); anything else (missing,
// a folder, a device, a pipe, too large) throws FileError naming the file, before reading.
std::string readFileText(const std::filesystem::path& file);

class JsonReader {
public:
    // Reads and parses a file (readFileText); a missing file, a syntax error (with line and
    // column), a number beyond the range of a double or nesting deeper than kMaxJsonDepth (with the
    // JSON path) throws FileError.
    static JsonReader load(const std::filesystem::path& file);
    static JsonReader parse(std::string_view text, std::string fileName);
    JsonReader(std::shared_ptr<const Json> document, const Json* value, std::string file,
               std::string path);

    const Json& json() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    // Path of a member or element below this value.
    std::string childPath(std::string_view key) const;
    std::string childPath(std::size_t index) const;

    bool isObject() const { return value_->is_object(); }
    bool isArray() const { return value_->is_array(); }
    bool isString() const { return value_->is_string(); }
    bool isNumber() const { return value_->is_number(); }
    bool isNull() const { return value_->is_null(); }
    bool has(std::string_view key) const;

    // Required member (the value must be an object holding it).
    JsonReader at(std::string_view key) const;
    // Optional member; nullopt when absent or null.
    std::optional<JsonReader> find(std::string_view key) const;
    JsonReader at(std::size_t index) const;
    std::size_t size() const;
    // Elements of an array (an error when this is not one).
    std::vector<JsonReader> items() const;
    // Members of an object in key order (an error when this is not one).
    std::vector<std::pair<std::string, JsonReader>> members() const;

    bool asBool() const;
    int asInt() const;  // a whole number that fits 32 bits
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // [x, y] / [x, y, z] / {"x":..,"y":..,"z":..}
    Vec2 asVec2() const;
    Vec3 asVec3() const;
    // [r, g, b] or [r, g, b, a] (0..1), {"r","g","b","a"}, or "#rrggbb" / "#rrggbbaa"
    Color asColor() const;
    // [x, y, z] Euler degrees, or [x, y, z, w] / {"x","y","z","w"} quaternion
    Quat asRotation() const;

    // Optional members with a default.
    bool get(std::string_view key, bool fallback) const;
    int get(std::string_view key, int fallback) const;
    float get(std::string_view key, float fallback) const;
    std::string get(std::string_view key, const char* fallback) const;
    std::string get(std::string_view key, const std::string& fallback) const;

    // Throws when the object has a member not in `known`.
    void expectOnly(std::initializer_list<std::string_view> known) const;
    // A path relative to the file's folder (absolute paths stay as they are).
    std::filesystem::path resolvePath(std::string_view relative) const;

    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void expected(std::string_view what) const;

private:
    std::shared_ptr<const Json> document_;
    const Json* value_;
    std::string file_;
    std::string path_;
};

}  // namespace hw::io
