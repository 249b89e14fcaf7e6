/*
 * Turns JSON text into a shared read-only document and hands out readers that each point at one
 * value in it. load() reads the file under a size limit, parse() feeds the text to a SAX handler
 * that builds the tree, and at(), find(), items() and members() step down from there, extending
 * the JSON path as they go. The as...() conversions check the type and range of the value;
 * failures go through expected() or fail(), which put the file and path into a FileError. Child
 * readers share ownership of the document, so a reader may outlive the one it came from.
 */
#include "platform/io/json_reader.h"

#include <glm/gtc/quaternion.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <limits>

namespace hw::io {

// The base class is initialised first, so the full text is built from the parameters before they
// are moved into the members.
FileError::FileError(std::string file, std::string jsonPath, std::string message)
    : std::runtime_error(file + ": " + (jsonPath.empty() ? "" : jsonPath + ": ") + message),
      file_(std::move(file)),
      path_(std::move(jsonPath)),
      message_(std::move(message)) {}

std::string clipped(std::string_view text) {
    if (text.size() <= kMaxQuoted) return std::string(text);
    // Leaves room for the three dots: 57 + 3 = 60 bytes. If a three-byte character starts at byte
    // 56, byte 57 is a continuation byte and the cut moves back to 56, dropping that character
    // whole.
    std::size_t cut = kMaxQuoted - 3;
    // Never split a UTF-8 sequence: back off to the start of the character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string quotedText(std::string_view text) {
    // The quotes are added after clipping, so the result can be two bytes longer than kMaxQuoted.
    return "\"" + clipped(text) + "\"";
}

std::string describeJson(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return quotedText(v.get_ref<const std::string&>());
        default:
            // Numbers end up here and are printed as JSON text, clipped like any other outside
            // text.
            return clipped(v.dump());
    }
}

JsonReader::JsonReader(std::shared_ptr<const Json> document, const Json* value, std::string file,
                       std::string path)
    : document_(std::move(document)),
      value_(value),
      file_(std::move(file)),
      path_(std::move(path)) {}

namespace {

// Builds the document like nlohmann's own parser, but stops at kMaxJsonDepth and keeps the
// JSON path of the value being read, so errors below the syntax (a number too large for a
// double, nesting too deep) still say where they are. Nothing here recurses: a document of
// any depth is read and refused in constant stack space.
class DocumentBuilder {
public:
    struct Failure {
        std::string path;  // empty for the whole file
        std::string message;
    };

    // Keeps only a view of the text, which parse_error() reads again to count lines; the text must
    // outlive the builder.
    explicit DocumentBuilder(std::string_view text) : text_(text) {}

    Json& root() { return root_; }
    const std::optional<Failure>& failure() const { return failure_; }

    // The SAX handlers return true to go on and false to stop the parse. Those that refuse a value
    // set failure_ first, while the stack still describes the place.
    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(Json::number_integer_t v) { return add(v); }
    // Whole numbers are kept as signed 64-bit integers: one beyond that range would read
    // back as another number (2^64 - 1 as -1), so it is refused where it stands.
    bool number_unsigned(Json::number_unsigned_t v) {
        // The parser reports whole numbers without a minus sign here. 9223372036854775807 is still
        // accepted and stored as signed; 9223372036854775808 is refused.
        if (v > static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            return outOfRange(std::to_string(v));
        }
        return add(static_cast<Json::number_integer_t>(v));
    }
    bool number_float(Json::number_float_t v, const std::string& text) {
        // A whole number too long for 64 bits reaches here as a rounded double.
        if (text.find_first_of(".eE") == std::string::npos) return outOfRange(text);
        return add(v);
    }
    bool string(Json::string_t& v) { return add(std::move(v)); }
    bool binary(Json::binary_t& v) { return add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(Json::string_t& k) {
        Level& top = stack_.back();
        // Stored before the duplicate check, so the path in the error ends with the repeated
        // member itself. The value that follows is placed under this key.
        top.key = std::move(k);
        if (top.container->contains(top.key)) {
            // Readers would see one of the two values; which one the author meant is unknown.
            failure_ = Failure{currentPath(), "duplicate member \"" + top.key + "\""};
            return false;
        }
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        std::string what = e.what();
        if (e.id == 406) {  // a number beyond the range of a double
            const auto quote = what.find('\'');
            const std::string number =
                quote == std::string::npos ? what : what.substr(quote + 1, what.size() - quote - 2);
            // The library's message ends with the number in single quotes. Taking the text after
            // the first quote and dropping the last character leaves, for '1e999', just 1e999.
            failure_ = Failure{currentPath(), "the number " + number + " is too large"};
            return false;
        }
        // Turn the byte offset into line and column.
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < text_.size() && i + 1 < position; ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // Drops the library's prefix, which has an error code and a position of its own, and keeps
        // the part that explains the error.
        const auto pos = what.find("syntax error");
        failure_ = Failure{"", "invalid JSON at line " + std::to_string(line) + ", column " +
                                   std::to_string(column) + ": " +
                                   (pos == std::string::npos ? what : what.substr(pos))};
        return false;
    }

private:
    bool outOfRange(const std::string& number) {
        failure_ = Failure{currentPath(), "the whole number " + clipped(number) +
                                              " is out of range (from -2^63 to 2^63 - 1)"};
        return false;
    }

    // One open array or object. The container pointer leads into the tree under root_ and stays
    // valid while the level is open: its parent gains no further element until this one is closed.
    struct Level {
        Json* container;
        std::string key;        // the member being read, in an object
        std::size_t index = 0;  // the element being read, in an array
    };

    // Joins the open levels from the outside in. An object at key "objects", an array at index 3
    // and an object at key "name" give objects[3].name.
    std::string currentPath() const {
        std::string path;
        for (const Level& l : stack_) {
            if (l.container->is_object()) {
                path += (path.empty() ? "" : ".") + clipped(l.key);
            } else {
                path += "[" + std::to_string(l.index) + "]";
            }
        }
        return path;
    }

    // Places a value where the parser is; returns where it went.
    Json* place(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& top = stack_.back();
        if (top.container->is_object()) {
            // Creates the member under the key stored by key(), which has already refused
            // duplicates, so no earlier value is overwritten.
            Json& slot = (*top.container)[top.key];
            slot = std::move(v);
            return &slot;
        }
        top.container->push_back(std::move(v));
        return &top.container->back();
    }
    // A value is complete: the next one in an array is the next element.
    bool next() {
        // The index moves only once an element is complete, so an error inside an element, or at
        // its start, names that element.
        if (!stack_.empty() && stack_.back().container->is_array()) ++stack_.back().index;
        return true;
    }
    bool add(Json&& v) {
        place(std::move(v));
        return next();
    }
    bool open(Json&& empty) {
        // Checked before the container is placed. With 256 levels open the next one is refused,
        // and the path in the error shows where it would have gone.
        if (stack_.size() >= kMaxJsonDepth) {
            failure_ =
                Failure{currentPath(), "nested deeper than " + std::to_string(kMaxJsonDepth) +
                                           " levels of arrays and objects"};
            return false;
        }
        Json* container = place(std::move(empty));
        stack_.push_back({container, {}, 0});
        return true;
    }
    // The closed container is itself a finished value of its parent, so the level is popped first
    // and then the parent's index advances.
    bool close() {
        stack_.pop_back();
        return next();
    }

    std::string_view text_;
    Json root_;
    std::vector<Level> stack_;
    std::optional<Failure> failure_;
};

}  // namespace

JsonReader JsonReader::parse(std::string_view text, std::string fileName) {
    DocumentBuilder builder(text);
    if (!Json::sax_parse(text.begin(), text.end(), &builder) || builder.failure()) {
        // The fallback covers a parse that stops without a recorded failure.
        const auto failure =
            builder.failure().value_or(DocumentBuilder::Failure{"", "invalid JSON"});
        throw FileError(std::move(fileName), failure.path, failure.message);
    }
    auto doc = std::make_shared<const Json>(std::move(builder.root()));
    // Taken before doc is moved into the reader. The move passes on ownership only; the document
    // keeps its address.
    const Json* root = doc.get();
    return JsonReader(std::move(doc), root, std::move(fileName), "");
}

namespace {
// Atomic, so the limit may be changed while another thread reads files. readFileText() loads it
// once per call and uses that one value throughout.
std::atomic<std::uintmax_t> maxFileBytesSetting{kDefaultMaxFileBytes};
}  // namespace

std::uintmax_t maxFileBytes() {
    return maxFileBytesSetting.load();
}

void setMaxFileBytes(std::uintmax_t bytes) {
    maxFileBytesSetting.store(bytes);
}

std::string readFileText(const std::filesystem::path& file) {
    // Opened without blocking and checked on the open descriptor, so a FIFO never stalls
    // the reader, a device (/dev/zero) is never read without end, and the file checked is
    // the file read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError(file.string(), "", "cannot open the file");
    // Closes the descriptor on every way out of the function, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw FileError(file.string(), "", "cannot open the file");
    if (S_ISDIR(info.st_mode)) throw FileError(file.string(), "", "is a folder, not a file");
    if (!S_ISREG(info.st_mode)) {
        throw FileError(file.string(), "",
                        "is not a regular file (a device, pipe or socket is not read)");
    }
    const std::uintmax_t limit = maxFileBytes();
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    auto tooLarge = [&](std::uintmax_t bytes) {
        return FileError(file.string(), "",
                         "the file is " + std::to_string(bytes) +
                             " bytes, more than the limit of " + std::to_string(limit) + " bytes");
    };
    // Refuses by the reported size before a buffer of that size is allocated. The loop below
    // checks again, because the size may change meanwhile.
    if (size > limit) throw tooLarge(size);
    std::string text;
    text.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // A file that grows while it is read is read up to the limit and refused beyond it.
    for (;;) {
        // A full buffer does not prove the end of the file; only a read of 0 bytes does. A
        // 100-byte file fills its 100-byte buffer, the buffer grows to 4096, the next read returns
        // 0 and the text is cut back to 100. An empty buffer must grow too, since asking for 0
        // bytes would look like the end.
        if (got == text.size()) {
            // The buffer doubles only while it is within the limit, so a file that keeps growing
            // cannot make it grow without end.
            if (text.size() > limit) throw tooLarge(text.size());
            text.resize(std::max<std::size_t>(text.size() * 2, 4096));
        }
        const ::ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        // A signal interrupted the read before any data arrived; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(file.string(), "", "cannot read the file");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Catches a file that passed the limit but ended before filling the enlarged buffer.
    if (got > limit) throw tooLarge(got);
    text.resize(got);
    return text;
}

JsonReader JsonReader::load(const std::filesystem::path& file) {
    // The path given here becomes the reader's file name, which resolvePath() later uses to find
    // the folder.
    return parse(readFileText(file), file.string());
}

std::string JsonReader::childPath(std::string_view key) const {
    return path_.empty() ? clipped(key) : path_ + "." + clipped(key);
}
std::string JsonReader::childPath(std::size_t index) const {
    return path_ + "[" + std::to_string(index) + "]";
}

void JsonReader::fail(const std::string& message) const {
    throw FileError(file_, path_, message);
}

// Reports the mismatch at this reader's own path, with a short description of the actual value,
// such as: expected a number, got "abc".
void JsonReader::expected(std::string_view what) const {
    fail("expected " + std::string(what) + ", got " + describeJson(*value_));
}

bool JsonReader::has(std::string_view key) const {
    // A null member counts as absent, as in find(), but a value that is not an object gives false
    // instead of an error. The contains() test must come first: the const operator[] requires an
    // existing key.
    return value_->is_object() && value_->contains(key) && !(*value_)[std::string(key)].is_null();
}

JsonReader JsonReader::at(std::string_view key) const {
    if (!value_->is_object()) expected("an object");
    auto it = value_->find(key);
    // Unlike find(), a member that is present but null is not missing here. The reader returned
    // for it fails when it is converted to a type.
    if (it == value_->end()) fail("missing required member \"" + std::string(key) + "\"");
    return JsonReader(document_, &*it, file_, childPath(key));
}

std::optional<JsonReader> JsonReader::find(std::string_view key) const {
    if (!value_->is_object()) expected("an object");
    auto it = value_->find(key);
    if (it == value_->end() || it->is_null()) return std::nullopt;
    return JsonReader(document_, &*it, file_, childPath(key));
}

JsonReader JsonReader::at(std::size_t index) const {
    if (!value_->is_array()) expected("an array");
    if (index >= value_->size()) {
        fail("index " + std::to_string(index) + " out of range (" + std::to_string(value_->size()) +
             " elements)");
    }
    return JsonReader(document_, &(*value_)[index], file_, childPath(index));
}

std::size_t JsonReader::size() const {
    // Does not check the type: null has size 0, and a string, number or boolean has size 1. Use
    // items() where an array is required.
    return value_->size();
}

std::vector<JsonReader> JsonReader::items() const {
    if (!value_->is_array()) expected("an array");
    std::vector<JsonReader> out;
    out.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i) {
        out.emplace_back(document_, &(*value_)[i], file_, childPath(i));
    }
    return out;
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::members() const {
    if (!value_->is_object()) expected("an object");
    std::vector<std::pair<std::string, JsonReader>> out;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        out.emplace_back(it.key(), JsonReader(document_, &it.value(), file_, childPath(it.key())));
    }
    return out;
}

bool JsonReader::asBool() const {
    if (!value_->is_boolean()) expected("true or false");
    return value_->get<bool>();
}

int JsonReader::asInt() const {
    if (value_->is_number_integer()) {
        const auto v = value_->get<std::int64_t>();
        // Checked as 64 bits before narrowing, so 3000000000 is an error and does not wrap round
        // to a negative number.
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            expected("a 32-bit whole number");
        }
        return static_cast<int>(v);
    }
    if (value_->is_number_float()) {
        const double d = value_->get<double>();
        // Accepts whole numbers written as floats, such as 3.0 or 1e3, while 2.5 falls through to
        // the error. The size bound keeps the cast within the range of int.
        if (std::floor(d) == d && std::abs(d) < 2147483648.0) return static_cast<int>(d);
    }
    expected("a whole number");
}

float JsonReader::asFloat() const {
    if (!value_->is_number()) expected("a number");
    const double d = value_->get<double>();
    // Must come before the cast, since converting a double outside the range of float is
    // undefined. 1e39 is refused here although asDouble() returns it.
    if (std::abs(d) > std::numeric_limits<float>::max()) {
        expected("a number that fits a float (at most 3.4e38 in size)");
    }
    return static_cast<float>(d);
}

double JsonReader::asDouble() const {
    if (!value_->is_number()) expected("a number");
    return value_->get<double>();
}

std::string JsonReader::asString() const {
    if (!value_->is_string()) expected("a string");
    return value_->get<std::string>();
}

Vec2 JsonReader::asVec2() const {
    if (value_->is_array() && value_->size() == 2) return {at(0).asFloat(), at(1).asFloat()};
    if (value_->is_object() && value_->contains("x")) {
        // Runs before the members are read, so a misspelt one is reported by name and does not
        // silently become 0.
        expectOnly({"x", "y"});
        return {at("x").asFloat(), get("y", 0.0f)};
    }
    expected("[x, y]");
}

Vec3 JsonReader::asVec3() const {
    if (value_->is_array() && value_->size() == 3) {
        return {at(0).asFloat(), at(1).asFloat(), at(2).asFloat()};
    }
    // One of the three members is enough and the others become 0: {"y": 2} gives (0, 2, 0). An
    // object with none of them is an error.
    if (value_->is_object() &&
        (value_->contains("x") || value_->contains("y") || value_->contains("z"))) {
        expectOnly({"x", "y", "z"});
        return {get("x", 0.0f), get("y", 0.0f), get("z", 0.0f)};
    }
    expected("[x, y, z]");
}

Color JsonReader::asColor() const {
    if (value_->is_array() && (value_->size() == 3 || value_->size() == 4)) {
        Color c{at(0).asFloat(), at(1).asFloat(), at(2).asFloat(),
                value_->size() == 4 ? at(3).asFloat() : 1.0f};
        return c;
    }
    if (value_->is_object()) {
        expectOnly({"r", "g", "b", "a"});
        // Missing channels are 0 but a missing alpha is 1, so {"r": 1} is opaque red.
        return {get("r", 0.0f), get("g", 0.0f), get("b", 0.0f), get("a", 1.0f)};
    }
    if (value_->is_string()) {
        const std::string s = value_->get<std::string>();
        // Length and digits are checked first, so std::stoi below gets exactly two hex digits each
        // time and cannot throw.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto byte = [&](int i) {
                // Channel i starts at character 1 + 2 * i, after the '#'. In "#ff8000" channel 1
                // is "80", which is 128 / 255, about 0.502.
                return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f;
            };
            return {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
        }
    }
    expected("a colour ([r, g, b, a] from 0 to 1, or \"#rrggbb\")");
}

Quat JsonReader::asRotation() const {
    if (value_->is_array() && value_->size() == 3) return math::euler(asVec3());
    if (value_->is_array() && value_->size() == 4) {
        // The file order is x, y, z, w, but the Quat constructor takes w first, hence at(3) in
        // front. [0, 0, 0, 1] is the identity.
        const Quat q(at(3).asFloat(), at(0).asFloat(), at(1).asFloat(), at(2).asFloat());
        // A length near zero leaves no direction to normalise. Other lengths are accepted: [0, 0,
        // 0, 2] gives the same rotation as [0, 0, 0, 1].
        if (glm::length(q) < 1e-6f) expected("a non-zero quaternion [x, y, z, w]");
        return glm::normalize(q);
    }
    // The "w" member marks an object as a quaternion; Euler degrees are accepted only as an array.
    if (value_->is_object() && value_->contains("w")) {
        expectOnly({"x", "y", "z", "w"});
        const Quat q(at("w").asFloat(), get("x", 0.0f), get("y", 0.0f), get("z", 0.0f));
        if (glm::length(q) < 1e-6f) expected("a non-zero quaternion");
        return glm::normalize(q);
    }
    expected("Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}

// In this family the fallback stands in only for an absent or null member. One that is present
// with the wrong type still throws, with the member's own path.
bool JsonReader::get(std::string_view key, bool fallback) const {
    auto v = find(key);
    return v ? v->asBool() : fallback;
}
int JsonReader::get(std::string_view key, int fallback) const {
    auto v = find(key);
    return v ? v->asInt() : fallback;
}
float JsonReader::get(std::string_view key, float fallback) const {
    auto v = find(key);
    return v ? v->asFloat() : fallback;
}
// Needed for string literals: without this overload a literal would convert to bool, a built-in
// conversion that wins over making a std::string.
std::string JsonReader::get(std::string_view key, const char* fallback) const {
    auto v = find(key);
    return v ? v->asString() : std::string(fallback);
}
std::string JsonReader::get(std::string_view key, const std::string& fallback) const {
    auto v = find(key);
    return v ? v->asString() : fallback;
}

void JsonReader::expectOnly(std::initializer_list<std::string_view> known) const {
    if (!value_->is_object()) expected("an object");
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool ok = false;
        for (auto k : known) ok = ok || k == it.key();
        if (!ok) {
            std::string list;
            for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            // Fails through a reader for the unknown member, so the path points at it and not at
            // the object around it. Only the first unknown member in key order is reported.
            JsonReader(document_, &it.value(), file_, childPath(it.key()))
                .fail("unknown member " + quotedText(it.key()) + " (expected one of: " + list +
                      ")");
        }
    }
}

std::filesystem::path JsonReader::resolvePath(std::string_view relative) const {
    std::filesystem::path p(relative);
    if (p.is_absolute()) return p;
    // With the file scenes/a.json, img/b.png becomes scenes/img/b.png. If the file name has no
    // folder, the path stays relative to the working directory.
    return std::filesystem::path(file_).parent_path() / p;
}

}  // namespace hw::io
