/*
 * Generates JSON Schema documents for scene and template files from the types in a Registry.
 * valueKinds() defines the basic values, and registryDefinitions() adds one definition per record,
 * creatable component and enum in use, plus the general "component" and "object" entries.
 * fieldValueSchema() maps a field's shape to one of these, mostly by reference and not by
 * inlining. registrySchema() puts a file's own body and the definitions together, and since
 * references are resolved by name, the names built by defRef(), defName() and
 * registryDefinitions() have to agree.
 */
#include "platform/io/json_schema.h"

#include "platform/engine/asset.h"
#include "platform/engine/key_code.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <limits>

namespace hw::io {

namespace {

// defRef("vec3") gives {"$ref": "#/$defs/vec3"}. It resolves only in a document that carries
// registryDefinitions() under "$defs".
Json defRef(const std::string& def) {
    return {{"$ref", "#/$defs/" + def}};
}

// An array of exactly this many numbers: the minimum and maximum length are the same.
Json numbers(int count) {
    return {{"type", "array"},
            {"items", {{"type", "number"}}},
            {"minItems", count},
            {"maxItems", count}};
}

// {"x": .., "y": ..} with the given members, each optional (a missing one is 0).
Json members(std::initializer_list<const char*> names) {
    Json properties = Json::object();
    for (const char* name : names) properties[name] = {{"type", "number"}};
    return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
}

// The keys are the names that defRef() is called with elsewhere in the schema, so renaming one
// means changing its uses too. Bounds such as those of "int" and "float" come from the C++ types
// the values are read into.
Json valueKinds() {
    const float maxFloat = std::numeric_limits<float>::max();
    Json unit = {{"type", "number"}, {"minimum", 0}, {"maximum", 1}};
    Json channels = {{"type", "array"}, {"items", unit}, {"minItems", 3}, {"maxItems", 4}};
    Json rgba = Json::object();
    for (const char* c : {"r", "g", "b", "a"}) rgba[c] = unit;
    // Starts as exactly three numbers and then raises only the maximum, so one array schema covers
    // both three Euler angles and four quaternion components.
    Json quat = numbers(3);
    quat["maxItems"] = 4;
    quat["description"] = "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    return {
        {"bool", {{"type", "boolean"}}},
        {"int",
         {{"type", "integer"},
          {"minimum", std::numeric_limits<int>::min()},
          {"maximum", std::numeric_limits<int>::max()}}},
        {"float", {{"type", "number"}, {"minimum", -maxFloat}, {"maximum", maxFloat}}},
        {"string", {{"type", "string"}}},
        {"vec2", {{"anyOf", {numbers(2), members({"x", "y"})}}}},
        {"vec3", {{"anyOf", {numbers(3), members({"x", "y", "z"})}}}},
        {"quat", {{"anyOf", {quat, members({"x", "y", "z", "w"})}}}},
        {"color",
         {{"anyOf",
           {channels,
            {{"type", "object"}, {"properties", rgba}, {"additionalProperties", false}},
            {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}}}}},
        {"layer",
         {{"anyOf",
           {{{"type", "string"}, {"minLength", 1}},
            {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}},
          {"description",
           "a layer name (Default, TransparentFX, Ignore Raycast, Water, UI or "
           "a user layer) or number 0-31"}}},
        {"layerMask",
         {{"anyOf",
           {{{"type", "array"}, {"items", defRef("layer")}},
            {{"type", "integer"}},
            {{"enum", {"Everything", "Nothing"}}}}}}},
        {"keyCode",
         {{"anyOf", {{{"type", "string"}, {"minLength", 1}}, {{"type", "integer"}}}},
          {"description", "a key name (W, LeftControl, Alpha1, Mouse0) or its number"}}},
        {"objectPath",
         {{"type", "string"}, {"description", "an object path from a root object: Window/TopBar"}}},
        {"templateRef",
         {{"type", "object"},
          {"properties",
           {{"template", {{"type", "string"}, {"description", "a template path"}}},
            {"index", {{"type", "integer"}, {"minimum", 0}}}}},
          {"required", {"template"}},
          {"additionalProperties", false}}},
        {"layers",
         {{"type", "object"},
          {"additionalProperties", {{"type", "integer"}, {"minimum", 6}, {"maximum", 31}}},
          {"description", "user layer names: {\"name\": number 6-31}"}}},
    };
}

Json enumSchema(const EnumInfo& info) {
    // Starts as an explicit array, because a default Json is null and an enum without values would
    // then list null instead of an empty array.
    Json names = Json::array();
    for (const auto& [name, value] : info.values) names.push_back(name);
    // A number is allowed beside the names, so a value that has no name can still be written.
    return {{"anyOf", {{{"enum", names}}, {{"type", "integer"}}}},
            {"description", info.name + ": a value's name (a number for values without one)"}};
}

// The prefixes keep registered types apart from the basic kinds and from each other: a record
// named "color" becomes "record.color" and cannot replace the "color" definition.
std::string defName(const TypeInfo& type) {
    return (type.isComponent() ? "component." : "record.") + type.name();
}

Json fieldsSchema(const Registry& registry, const TypeInfo& type) {
    // An explicit object, so a type without fields gives {} and not null.
    Json properties = Json::object();
    for (const FieldInfo* field : type.fields()) {
        properties[field->name()] = fieldValueSchema(registry, field->shape());
    }
    return properties;
}

Json componentSchema(const Registry& registry, const TypeInfo& type) {
    Json properties = fieldsSchema(registry, type);
    // Set after the fields, so the entries from here on win over a field of the same name. The
    // constant ties this definition to a single component type.
    properties["type"] = {{"const", type.name()}};
    properties["state"] = {{"description", "written by state dumps, ignored when reading"}};
    // Only behaviours have this switch. On other components "enabled" is refused as an unknown
    // property, unless a field of that name is registered.
    if (type.isBehaviour()) properties["enabled"] = {{"type", "boolean"}, {"default", true}};
    return {{"type", "object"},
            {"properties", properties},
            {"required", {"type"}},
            {"additionalProperties", false}};
}

// Children refer back to the "object" definition by name. Inlining the schema here would never
// end, as an object may hold objects to any depth. The "anyOf" demands a name or a template and
// allows both.
Json objectRecordSchema() {
    Json transform = {
        {"type", "object"},
        {"properties",
         {{"position", defRef("vec3")}, {"rotation", defRef("quat")}, {"scale", defRef("vec3")}}},
        {"additionalProperties", false}};
    return {{"type", "object"},
            {"properties",
             {{"name", {{"type", "string"}}},
              {"template", {{"type", "string"}, {"description", "a template path"}}},
              {"tag", {{"type", "string"}, {"default", "Untagged"}}},
              {"layer", defRef("layer")},
              {"active", {{"type", "boolean"}, {"default", true}}},
              {"transform", transform},
              {"components", {{"type", "array"}, {"items", defRef("component")}}},
              {"children", {{"type", "array"}, {"items", defRef("object")}}},
              {"state", {{"description", "written by state dumps, ignored when reading"}}}}},
            {"anyOf", {{{"required", {"name"}}}, {{"required", {"template"}}}}},
            {"additionalProperties", false}};
}

}  // namespace

Json fieldValueSchema(const Registry& registry, const ValueShape& shape) {
    if (shape.kind == ValueShape::Kind::List) {
        // Lists of lists work through the recursion: each level wraps the schema of its element in
        // an array. A List shape must therefore have its element set.
        return {{"type", "array"}, {"items", fieldValueSchema(registry, *shape.element)}};
    }
    const std::type_index type = shape.type;
    if (shape.kind == ValueShape::Kind::Reference) {
        const std::string name = registry.displayName(type);
        Json nullRef = {{"type", "null"}};
        // SceneObject and Transform are tested first because they have forms of their own. Asset
        // types come next, and any other reference is taken as a component on an object.
        if (type == typeid(SceneObject)) {
            return {{"anyOf", {defRef("objectPath"), defRef("templateRef"), nullRef}},
                    {"description", "an object path, a template's root or null"}};
        }
        if (type == typeid(Transform)) {
            return {{"anyOf", {defRef("objectPath"), nullRef}},
                    {"description", "an object path (its transform) or null"}};
        }
        const auto& assets = registry.assetTypes();
        const bool asset = std::any_of(assets.begin(), assets.end(),
                                       [&](const AssetTypeInfo& a) { return a.type == type; });
        // A type counts as an asset when it is registered as one or when at least one built-in
        // asset has it.
        if (asset || std::any_of(registry.builtinAssets().begin(), registry.builtinAssets().end(),
                                 [&](const BuiltinAssetInfo& b) { return b.type == type; })) {
            Json builtins = Json::array();
            for (const BuiltinAssetInfo& b : registry.builtinAssets()) {
                if (b.type == type) builtins.push_back(b.name);
            }
            Json named = {{"type", "string"}, {"minLength", 1}};
            // Given as examples and not as an enum, because any asset path is valid here too.
            // Examples suggest names without restricting the value.
            if (!builtins.empty()) named["examples"] = builtins;
            return {{"anyOf", {named, nullRef}},
                    {"description", "a " + name + ": an asset path or built-in name, or null"}};
        }
        // The long form picks one of several components of the same type on an object: {"path":
        // "Window/TopBar", "index": 1}. The index may be left out, the path may not.
        Json at = {
            {"type", "object"},
            {"properties",
             {{"path", defRef("objectPath")}, {"index", {{"type", "integer"}, {"minimum", 0}}}}},
            {"required", {"path"}},
            {"additionalProperties", false}};
        return {{"anyOf", {defRef("objectPath"), at, defRef("templateRef"), nullRef}},
                {"description", "a " + name + ": the first on that object, or the index-th"}};
    }
    // The basic types are matched by their exact C++ type; enums and records follow, since they
    // have to be looked up in the registry.
    if (type == typeid(bool)) return defRef("bool");
    if (type == typeid(int)) return defRef("int");
    if (type == typeid(float)) return defRef("float");
    if (type == typeid(std::string)) return defRef("string");
    if (type == typeid(Vec2)) return defRef("vec2");
    if (type == typeid(Vec3)) return defRef("vec3");
    if (type == typeid(Quat)) return defRef("quat");
    if (type == typeid(Color)) return defRef("color");
    if (type == typeid(LayerMask)) return defRef("layerMask");
    if (type == typeid(KeyCode)) return defRef("keyCode");
    if (const EnumInfo* e = registry.findEnum(type)) return defRef("enum." + e->name);
    // Refers to the record by name, so records may contain other records without copying their
    // schemas.
    if (const TypeInfo* record = registry.findType(type)) return defRef(defName(*record));
    // A field type without a codec of its own cannot be registered, so this is not reached.
    return Json::object();
}

Json registryDefinitions(const Registry& registry) {
    Json defs = valueKinds();
    Json creatable = Json::array();
    Json cases = Json::array();
    for (const TypeInfo* type : registry.types()) {
        // Records carry no "type" member, because the field that holds them already decides their
        // type. They take no part in the component cases below.
        if (!type->isComponent()) {
            defs[defName(*type)] = {{"type", "object"},
                                    {"properties", fieldsSchema(registry, *type)},
                                    {"additionalProperties", false}};
            continue;
        }
        // Component types that cannot be created get no definition and are left out of the allowed
        // names, so a file that names one fails validation.
        if (!type->canCreate()) continue;
        defs[defName(*type)] = componentSchema(registry, *type);
        creatable.push_back(type->name());
        // One condition per component type: when "type" equals this name, the full definition
        // applies. For the other types the "if" fails and the case has no effect. An object
        // without "type" would match each "if", but the "required" entry below already refuses it.
        cases.push_back({{"if", {{"properties", {{"type", {{"const", type->name()}}}}}}},
                         {"then", defRef(defName(*type))}});
    }
    // Enums are listed as the fields use them: every field shape below a registered type.
    for (const TypeInfo* type : registry.types()) {
        for (const FieldInfo* field : type->fields()) {
            // Unwraps nested lists down to the innermost element, so a list of lists of an enum
            // still brings in that enum's definition.
            const ValueShape* shape = &field->shape();
            while (shape->kind == ValueShape::Kind::List) shape = shape->element;
            if (shape->kind != ValueShape::Kind::Value) continue;
            if (const EnumInfo* e = registry.findEnum(shape->type)) {
                // fieldValueSchema() refers to this same key. Several fields of one enum simply
                // write the same definition again.
                defs["enum." + e->name] = enumSchema(*e);
            }
        }
    }
    // Restricts "type" to the creatable names and leaves the remaining members to the matching
    // case. Without the name list, an unknown type would match no case and pass unchecked.
    defs["component"] = {{"type", "object"},
                         {"properties", {{"type", {{"enum", creatable}}}}},
                         {"required", {"type"}},
                         {"allOf", cases}};
    defs["object"] = objectRecordSchema();
    return defs;
}

Json registrySchema(const Registry& registry, const std::string& id, const std::string& title,
                    Json body) {
    Json schema = {{"$schema", kJsonSchemaDialect}, {"$id", id}, {"title", title}};
    // Merges the file's own rules in at the top level, where a key in the body replaces one set
    // above. The definitions are assigned afterwards, so a "$defs" in the body would not survive.
    schema.update(body);
    schema["$defs"] = registryDefinitions(registry);
    return schema;
}

// Only "objects" is required, and an empty list satisfies it. Unknown top-level members are
// refused.
Json sceneFileSchema(const Registry& registry) {
    return registrySchema(registry, "hoverweb-scene.schema.json", "hoverweb scene file",
                          {{"type", "object"},
                           {"properties",
                            {{"name", {{"type", "string"}}},
                             {"layers", defRef("layers")},
                             {"objects", {{"type", "array"}, {"items", defRef("object")}}}}},
                           {"required", {"objects"}},
                           {"additionalProperties", false}});
}

// Differs from a scene in holding exactly one root under "object" instead of a list, and in having
// no "name" at the top level.
Json templateFileSchema(const Registry& registry) {
    return registrySchema(
        registry, "hoverweb-template.schema.json", "hoverweb template file",
        {{"type", "object"},
         {"properties", {{"layers", defRef("layers")}, {"object", defRef("object")}}},
         {"required", {"object"}},
         {"additionalProperties", false}});
}

}  // namespace hw::io
