/*
 * Turns field values into JSON and back, and supplies the shared code behind records and enums.
 * Plain codecs mostly hand over to the JsonReader for parsing, while layer names go through the
 * LoadContext and WriteContext. Records are handled field by field: readFields, writeFields and
 * copyFields walk a TypeInfo and call each field's own read, write or copy, so nested records
 * recurse through the same functions. Bad input is reported at the JSON value that caused it,
 * whereas an unregistered type or a bad field name raises std::logic_error.
 */
#include "platform/io/field_codecs.h"

#include "platform/io/reflection.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace hw::io {

// A plain cast of 0.1f to double would be written as 0.10000000149011612. Printing the float first
// gives "0.1", and parsing that text gives the double nearest to 0.1, which prints short again.
Json floatJson(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = 0;
    return std::strtod(buf, nullptr);
}

namespace {
Json vecJson(std::initializer_list<float> values) {
    Json out = Json::array();
    for (float v : values) out.push_back(floatJson(v));
    return out;
}
}  // namespace

// --- plain values ---

void Codec<bool>::read(bool& out, const JsonReader& in, LoadContext&) {
    out = in.asBool();
}
Json Codec<bool>::write(const bool& v, const WriteContext&) {
    return v;
}

void Codec<int>::read(int& out, const JsonReader& in, LoadContext&) {
    out = in.asInt();
}
Json Codec<int>::write(const int& v, const WriteContext&) {
    return v;
}

void Codec<float>::read(float& out, const JsonReader& in, LoadContext&) {
    out = in.asFloat();
}
Json Codec<float>::write(const float& v, const WriteContext&) {
    return floatJson(v);
}

void Codec<std::string>::read(std::string& out, const JsonReader& in, LoadContext&) {
    out = in.asString();
}
Json Codec<std::string>::write(const std::string& v, const WriteContext&) {
    return v;
}

void Codec<Vec2>::read(Vec2& out, const JsonReader& in, LoadContext&) {
    out = in.asVec2();
}
Json Codec<Vec2>::write(const Vec2& v, const WriteContext&) {
    return vecJson({v.x, v.y});
}

void Codec<Vec3>::read(Vec3& out, const JsonReader& in, LoadContext&) {
    out = in.asVec3();
}
Json Codec<Vec3>::write(const Vec3& v, const WriteContext&) {
    return vecJson({v.x, v.y, v.z});
}

void Codec<Quat>::read(Quat& out, const JsonReader& in, LoadContext&) {
    out = in.asRotation();
}
Json Codec<Quat>::write(const Quat& q, const WriteContext&) {
    return vecJson({q.x, q.y, q.z, q.w});
}

void Codec<Color>::read(Color& out, const JsonReader& in, LoadContext&) {
    out = in.asColor();
}
Json Codec<Color>::write(const Color& c, const WriteContext&) {
    return vecJson({c.r, c.g, c.b, c.a});
}

// Accepts a raw number, one of two special words, or a list of layer names. A string other than
// those two words falls through to the array check and is refused there.
void Codec<LayerMask>::read(LayerMask& out, const JsonReader& in, LoadContext& ctx) {
    if (in.isNumber()) {
        out = LayerMask(in.asInt());
        return;
    }
    if (in.isString()) {
        const std::string s = in.asString();
        if (s == "Everything") {
            out = LayerMask::everything();
            return;
        }
        if (s == "Nothing") {
            out = LayerMask();
            return;
        }
    }
    if (!in.isArray())
        in.expected("a list of layer names, a number, \"Everything\" or \"Nothing\"");
    // Layers 0 and 5 give 1 | 32 = 33. A name listed twice sets the same bit again, and an empty
    // list leaves 0. The bits are unsigned so that layer 31 can be shifted into the top bit.
    std::uint32_t bits = 0;
    for (const JsonReader& item : in.items()) {
        const std::string name = item.asString();
        const auto layer = ctx.layer(name);
        if (!layer) item.fail("unknown layer \"" + name + "\"");
        bits |= 1u << *layer;
    }
    out = LayerMask(static_cast<std::int32_t>(bits));
}
Json Codec<LayerMask>::write(const LayerMask& v, const WriteContext& ctx) {
    return ctx.layerMask(v);
}

void Codec<KeyCode>::read(KeyCode& out, const JsonReader& in, LoadContext&) {
    // A number becomes its decimal text, so names and numbers share one lookup and one error
    // message.
    const std::string text = in.isNumber() ? std::to_string(in.asInt()) : in.asString();
    const auto code = keyCodeFromName(text);
    if (!code) in.expected("a key name (\"W\", \"LeftControl\", ...) or a key number");
    out = *code;
}
Json Codec<KeyCode>::write(const KeyCode& v, const WriteContext&) {
    const std::string name = keyCodeName(v);
    // A name made only of digits stands for a key without a real name, so it is written as a JSON
    // number, which read() also accepts.
    if (name.find_first_not_of("0123456789") == std::string::npos) return static_cast<int>(v);
    return name;
}

void Codec<std::vector<bool>>::read(std::vector<bool>& out, const JsonReader& in, LoadContext&) {
    out.clear();
    for (const JsonReader& item : in.items()) out.push_back(item.asBool());
}
Json Codec<std::vector<bool>>::write(const std::vector<bool>& v, const WriteContext&) {
    Json out = Json::array();
    for (bool b : v) out.push_back(b);
    return out;
}

// --- records, enums ---

namespace detail {

// Walks the members of the JSON, not the fields of the type: a field that the file leaves out
// keeps the value it already has in owner, and a misspelt key is an error instead of being
// ignored.
void readFields(const TypeInfo& type, void* owner, const JsonReader& in, LoadContext& ctx) {
    for (const auto& [key, value] : in.members()) {
        const FieldInfo* f = type.field(key);
        if (!f)
            value.fail("unknown field \"" + key + "\" of " + type.name() +
                       " (fields: " + type.fieldList() + ")");
        f->read(owner, value, ctx);
    }
}

Json writeFields(const TypeInfo& type, const void* owner, const WriteContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo* f : type.fields()) out[f->name()] = f->write(owner, ctx);
    return out;
}

void copyFields(const TypeInfo& type, void* dst, const void* src, const CopyContext& ctx) {
    for (const FieldInfo* f : type.fields()) f->copy(dst, src, ctx);
}

// Component types are refused too, since a component is held in a field through Ref<T>, not by
// value.
const TypeInfo& recordType(const Registry& registry, std::type_index type) {
    const TypeInfo* t = registry.findType(type);
    if (!t || t->isComponent()) {
        throw std::logic_error("the field type " + demangledTypeName(type.name()) +
                               " is not a registered record (registerRecord)");
    }
    return *t;
}

const EnumInfo& enumType(const Registry& registry, std::type_index type) {
    const EnumInfo* e = registry.findEnum(type);
    if (!e) {
        throw std::logic_error("the field type " + demangledTypeName(type.name()) +
                               " is not a registered enum (registerEnum)");
    }
    return *e;
}

std::int64_t readEnum(const EnumInfo& info, const JsonReader& in) {
    if (in.isString()) {
        const std::string name = in.asString();
        // A string that matches no name drops through to the error at the end, which lists the
        // valid names.
        for (const auto& [n, v] : info.values) {
            if (n == name) return v;
        }
    }
    // Values without a name are written as numbers.
    if (in.isNumber()) return in.asInt();
    if (info.values.empty()) in.expected("a number (" + info.name + ")");
    in.expected("one of " + info.nameList() + " (" + info.name + ")");
}

Json writeEnum(const EnumInfo& info, std::int64_t value) {
    // A value without a registered name, such as a combination of flags, is written as its number,
    // and readEnum takes that number back.
    if (const std::string* name = info.nameOf(value)) return *name;
    return value;
}

void checkFieldName(const TypeInfo& type, const std::string& name) {
    // These keys are reserved only for components; a plain record may have a field called "type".
    if (type.isComponent() && (name == "type" || name == "enabled" || name == "state")) {
        throw std::logic_error("field name \"" + name + "\" of " + type.name() +
                               " is taken by the component record");
    }
    if (type.ownField(name)) {
        throw std::logic_error("field " + type.name() + "." + name + " is registered twice");
    }
}

}  // namespace detail
}  // namespace hw::io
