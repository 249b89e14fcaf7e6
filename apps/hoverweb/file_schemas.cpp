/*
 * Builds the JSON Schemas of hoverweb's file formats and writes them to a folder. Small helpers
 * make the recurring shapes, one builder per fixed format puts them together, and document() hands
 * the result to io::registrySchema() with the registry; scenes and templates come straight from
 * the io functions. fileSchemas() pairs each schema with its file name, and writeFileSchemas()
 * fills a registry, calls it and saves the pairs. The registry must be filled first, because
 * component names are copied into the schemas as they are built. The builders share no state.
 */
#include "apps/hoverweb/file_schemas.h"

#include "apps/hoverweb/all_modules.h"
#include "platform/io/json_schema.h"
#include "platform/io/type_registry.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace hw::app {

namespace {

using io::Json;

// defRef("color") gives {"$ref": "#/$defs/color"}. The builders here add no "$defs" of their own,
// so the name has to be one that io::registrySchema() puts into the document.
Json defRef(const std::string& def) {
    return {{"$ref", "#/$defs/" + def}};
}

// A closed object: only `properties`, with `required` ones.
Json object(Json properties, Json required = Json::array()) {
    // With additionalProperties false a misspelt key is reported, but a new key of a format must
    // also be added here or valid files are marked wrong. A brace list turns into a JSON object
    // only when each element is a pair starting with a string; {"from", "to"} passed as `required`
    // stays an array.
    Json schema = {
        {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
    // Left out when there is nothing to require, which makes all the properties optional.
    if (!required.empty()) schema["required"] = std::move(required);
    return schema;
}

// Sets no minimum length, so an empty array is valid. Places that need at least one item write the
// array out with "minItems".
Json list(Json items) {
    return {{"type", "array"}, {"items", std::move(items)}};
}

// The minimum itself is allowed: number(0) accepts 0. Values that must be above 0 use
// "exclusiveMinimum" instead.
Json number(double minimum) {
    return {{"type", "number"}, {"minimum", minimum}};
}

Json text() {
    return {{"type", "string"}};
}

Json flag() {
    return {{"type", "boolean"}};
}

// The component types known at this moment, as a fixed list of names. "Transform" is put in by
// hand on request: animation tracks ask for it, the scenario's component names do not.
Json componentNames(const io::Registry& registry, bool withTransform) {
    Json names = Json::array();
    if (withTransform) names.push_back("Transform");
    for (const io::TypeInfo* type : registry.types()) {
        if (type->isComponent()) names.push_back(type->name());
    }
    return {{"enum", names}};
}

// `kind` goes into the name passed on: "site" gives "hoverweb-site.schema.json", while
// fileSchemas() names the file on disk "site.schema.json".
Json document(const io::Registry& registry, const std::string& kind, const std::string& title,
              Json body) {
    return io::registrySchema(registry, "hoverweb-" + kind + ".schema.json", title,
                              std::move(body));
}

// {"name": value, ...}: a material's named shader parameters of one kind.
Json parameters(Json value) {
    // Unlike object(), this accepts whatever names the file uses, since a shader's parameters are
    // not known here; only the values are held to a schema.
    return {{"type", "object"}, {"additionalProperties", std::move(value)}};
}

Json materialSchema(const io::Registry& registry) {
    // Two to four numbers, so one kind of entry serves vectors of each of those sizes.
    Json vector = {
        {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 4}};
    Json properties = {{"shader", text()},
                       {"color", defRef("color")},
                       {"renderQueue", defRef("int")},
                       {"floats", parameters(defRef("float"))},
                       {"colors", parameters(defRef("color"))},
                       {"vectors", parameters(vector)},
                       {"textures", parameters(text())}};
    return document(registry, "material", "hoverweb material (.mat.json)",
                    object(properties, {"shader"}));
}

Json controllerSchema(const io::Registry& registry) {
    // "value" has the empty schema, which accepts any JSON: what fits depends on the field the
    // track drives, and that is only a string here.
    Json key = object({{"time", number(0)}, {"value", Json::object()}}, {"time", "value"});
    // "target" is the one optional key of a track; the component, the field and the keys must be
    // given.
    Json track = object({{"target", text()},
                         {"component", componentNames(registry, true)},
                         {"field", text()},
                         {"keys", list(key)}},
                        {"component", "field", "keys"});
    Json state = object({{"name", text()}, {"loop", flag()}, {"tracks", list(track)}}, {"name"});
    // "default" may be a boolean or a number whatever the type says; the schema does not tie the
    // two together.
    Json parameter = object({{"name", text()},
                             {"type", {{"enum", {"trigger", "bool", "float"}}}},
                             {"default", {{"type", {"boolean", "number"}}}}},
                            {"name", "type"});
    Json transition = object({{"from", text()},
                              {"to", text()},
                              {"trigger", text()},
                              {"bool", text()},
                              {"value", flag()},
                              {"float", text()},
                              {"greater", {{"type", "number"}}},
                              {"less", {{"type", "number"}}},
                              {"duration", number(0)}},
                             {"from", "to"});
    // A transition has exactly one kind of condition. With "trigger" and "bool" both present two
    // branches match, and with none of the three no branch does; oneOf rejects both cases.
    transition["oneOf"] = {
        {{"required", {"trigger"}}}, {{"required", {"bool"}}}, {{"required", {"float"}}}};
    // "states" must be there and hold at least one state; parameters, the default state and
    // transitions can be left out.
    return document(registry, "controller", "hoverweb animation controller (.controller.json)",
                    object(Json({{"parameters", list(parameter)},
                                 {"defaultState", text()},
                                 {"states", {{"type", "array"}, {"items", state}, {"minItems", 1}}},
                                 {"transitions", list(transition)}}),
                           {"states"}));
}

Json environmentSchema(const io::Registry& registry) {
    // Durations counted in frames are whole numbers from 0 up, unlike the times in this format,
    // which may be fractions.
    Json frames = {{"type", "integer"}, {"minimum", 0}};
    Json device = object({{"supportsAR", flag()},
                          {"availabilityCheckFrames", frames},
                          {"needsInstall", flag()},
                          {"installFrames", frames},
                          {"initializingFrames", frames},
                          {"faceTracking", flag()},
                          {"eyeTracking", flag()},
                          {"userFacingCamera", flag()},
                          {"cameraFieldOfView", number(0)}});
    Json surface =
        object({{"name", text()},
                {"shape", {{"enum", {"cube", "quad", "plane", "sphere", "cylinder", "capsule"}}}},
                {"position", defRef("vec3")},
                {"rotation", defRef("quat")},
                {"size", defRef("vec3")},
                {"color", defRef("color")}},
               {"shape"});
    // One corner of a plane's boundary, as exactly two numbers. The boundary below needs three or
    // more corners, the fewest that enclose an area.
    Json point = {
        {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}};
    Json detect = object({{"afterInView", number(0)}, {"at", number(0)}});
    // Exactly one of the two times must be given: {"at": 3} is valid, while {} and an object with
    // both are not. The same shape serves "relocalize" further down.
    detect["oneOf"] = {{{"required", {"afterInView"}}}, {{"required", {"at"}}}};
    Json plane = object({{"name", text()},
                         {"position", defRef("vec3")},
                         {"rotation", defRef("quat")},
                         {"boundary", {{"type", "array"}, {"items", point}, {"minItems", 3}}},
                         {"detect", detect}},
                        {"boundary"});
    // One entry of the tracking timeline. The state names are matched letter for letter, so
    // "tracking" in lower case is refused.
    Json tracking = object({{"at", number(0)},
                            {"state", {{"enum", {"None", "Limited", "Tracking"}}}},
                            {"reason", text()},
                            {"noise", {{"type", "number"}, {"minimum", 0}, {"maximum", 10}}},
                            {"drift", defRef("vec3")}},
                           {"at", "state"});
    Json start = object({{"position", defRef("vec3")},
                         {"yaw", {{"type", "number"}, {"minimum", -360}, {"maximum", 360}}}});
    // No required list is passed, so {} is a valid environment; the keys needed inside surfaces,
    // planes and tracking entries apply only once such an entry is written.
    return document(registry, "environment", "hoverweb simulated AR environment",
                    object(Json({{"device", device},
                                 {"detectionRange", number(0)},
                                 {"lightEstimate", number(0)},
                                 {"surfaces", list(surface)},
                                 {"planes", list(plane)},
                                 {"tracking", list(tracking)},
                                 {"room", text()},
                                 {"start", start},
                                 {"relocalize", detect}})));
}

Json siteSchema(const io::Registry& registry) {
    // Exactly four numbers; [0.25, 0.5, 0.5, 0.1] is a box half the page wide that starts a
    // quarter of the way across. Links and fields share this shape.
    Json rect = {{"type", "array"},
                 {"items", {{"type", "number"}}},
                 {"minItems", 4},
                 {"maxItems", 4},
                 {"description", "[x, y, width, height] in fractions of the page"}};
    Json dialog = object({{"kind", {{"enum", {"alert", "confirm", "prompt"}}}},
                          {"message", text()},
                          {"default", text()}},
                         {"kind"});
    // A link needs its area and its target; the dialog is optional, but once written it must name
    // its kind.
    Json link =
        object({{"rect", rect}, {"target", text()}, {"dialog", dialog}}, {"rect", "target"});
    Json field = object(
        {{"name", text()}, {"rect", rect}, {"autofocus", flag()}, {"submit", text()}}, {"rect"});
    // Only the address is required, so a page can be listed with nothing else.
    Json page = object({{"url", text()},
                        {"match", {{"enum", {"exact", "prefix"}}}},
                        {"title", text()},
                        {"text", text()},
                        {"color", defRef("color")},
                        {"height", number(0)},
                        {"links", list(link)},
                        {"fields", list(field)},
                        {"leaveWarning", flag()}},
                       {"url"});
    Json redirect = object({{"from", text()}, {"to", text()}}, {"from", "to"});
    Json frames = {{"type", "integer"}, {"minimum", 0}};
    return document(registry, "site", "hoverweb simulated web site map",
                    object(Json({{"initFrames", frames},
                                 {"loadFrames", frames},
                                 {"pages", list(page)},
                                 {"redirects", list(redirect)}})));
}

Json scenarioSchema(const io::Registry& registry) {
    // The limit of 86400 seconds is one day, 24 * 60 * 60. It holds for the time of a step, the
    // length of camera moves and drags, and the end of the scenario.
    Json seconds = {{"type", "number"}, {"minimum", 0}, {"maximum", 86400}};
    Json pixel = {
        {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}};
    // Points at a component's field, which must be named; "index", "child" and "point" are
    // optional. It is used wherever a camera, tap or drag may aim at something other than fixed
    // coordinates.
    Json target = object({{"component", componentNames(registry, false)},
                          {"index", {{"type", "integer"}, {"minimum", 0}}},
                          {"field", text()},
                          {"child", text()},
                          {"point", defRef("vec2")}},
                         {"component", "field"});
    Json objectPoint = object({{"object", text()}, {"point", defRef("vec3")}}, {"object"});
    Json camera = object({{"position", defRef("vec3")},
                          {"lookAt", {{"anyOf", {defRef("vec3"), target}}}},
                          {"euler", defRef("vec3")},
                          {"over", seconds}});
    Json drag = object({{"from", {{"anyOf", {pixel, target}}}}, {"by", pixel}, {"over", seconds}},
                       {"from", "by"});
    Json touch =
        object({{"phase", {{"enum", {"began", "moved", "stationary", "ended", "canceled"}}}},
                {"position", pixel},
                {"finger", {{"type", "integer"}, {"minimum", 0}}}},
               {"phase", "position"});
    // Has no required keys, so a mouse step may move, press or do both.
    Json mouse = object({{"position", {{"anyOf", {pixel, objectPoint}}}},
                         {"by", pixel},
                         {"button", {{"type", "integer"}, {"minimum", 0}, {"maximum", 2}}},
                         {"down", flag()}});
    Json key = object({{"code", defRef("keyCode")}, {"down", flag()}}, {"code", "down"});
    Json count = {{"type", "integer"}, {"minimum", 0}};
    // The object a component's own field holds: {"component": type, "index": i}.
    Json holder = object({{"component", componentNames(registry, false)},
                          {"index", {{"type", "integer"}, {"minimum", 0}}}},
                         {"component"});
    // One flat object with the keys of all the forms readExpect() knows, so a key added there has
    // to be added here too. "count" takes a component name or a number because the forms use it
    // both ways. Which keys belong together is not expressed here; readExpect() settles that when
    // the scenario is read.
    Json expect = object({{"component", componentNames(registry, false)},
                          {"index", {{"type", "integer"}, {"minimum", 0}}},
                          {"field", text()},
                          {"equals", Json::object()},
                          {"near", number(0)},
                          {"count", {{"anyOf", {componentNames(registry, false), count}}}},
                          {"log", text()},
                          {"atLeast", count},
                          {"object", {{"anyOf", {text(), holder}}}},
                          {"active", flag()},
                          {"position", defRef("vec3")},
                          {"rotation", defRef("vec3")},
                          {"scale", defRef("vec3")},
                          {"debugLines", {{"anyOf", {{{"const", "any"}}, defRef("color")}}}},
                          {"pixel", {{"anyOf", {pixel, objectPoint}}}},
                          {"color", defRef("color")}});
    // The single list of step actions: both the properties of a step and its exactly-one rule are
    // made from it, so a new action is added only here. The snapshot pattern wants a bare file
    // name ending in .png: "a.png" fits, while "shots/a.png" and ".a.png" do not.
    Json actions = {
        {"camera", camera},
        {"tap", {{"anyOf", {pixel, target}}}},
        {"drag", drag},
        {"touch", touch},
        {"mouse", mouse},
        {"scroll", {{"type", "number"}}},
        {"keys", text()},
        {"key", key},
        {"button", {{"enum", {"down", "up", "press"}}}},
        {"inputModule", {{"enum", {"gaze", "touch"}}}},
        {"snapshot", {{"type", "string"}, {"pattern", "^[^/.][^/]*\\.png$"}}},
        {"program",
         object({{"args", list(text())}, {"exitCode", {{"type", "integer"}}}, {"output", text()}},
                {"args"})},
        {"expect", expect}};
    // A copy, so that "at", "within" and "outside" join the step's properties without becoming
    // actions in the loop below.
    Json stepProperties = actions;
    stepProperties["at"] = seconds;
    stepProperties["within"] = {{"type", "number"}, {"exclusiveMinimum", 0}};
    stepProperties["outside"] = flag();
    Json oneAction = Json::array();
    // Adds one {"required": [name]} branch per action. Under oneOf a step with "tap" alone matches
    // one branch and is valid; a step with "tap" and "expect" matches two and is refused, as is
    // one with no action.
    for (const auto& [name, schema] : actions.items()) oneAction.push_back({{"required", {name}}});
    Json step = object(stepProperties, {"at"});
    step["oneOf"] = oneAction;
    // All four keys are needed to set a field. "value" accepts any JSON, as its type depends on
    // the field named.
    Json set = object({{"target", text()},
                       {"component", componentNames(registry, false)},
                       {"field", text()},
                       {"value", Json::object()}},
                      {"target", "component", "field", "value"});
    // One side of the screen in whole pixels; "screen" takes exactly two of them.
    Json side = {{"type", "integer"}, {"minimum", 1}, {"maximum", 8192}};
    // A scenario needs only its scene. Each entry of "then" must end in .json, but unlike a
    // snapshot name it may contain folders.
    return document(
        registry, "scenario", "hoverweb scenario",
        object(Json({{"description", text()},
                     {"scene", text()},
                     {"environment", text()},
                     {"site", text()},
                     {"web", {{"enum", {"sim", "chromium"}}}},
                     {"screen",
                      {{"type", "array"}, {"items", side}, {"minItems", 2}, {"maxItems", 2}}},
                     {"fps", {{"type", "number"}, {"exclusiveMinimum", 0}}},
                     {"until", seconds},
                     {"serve", text()},
                     {"stereo", flag()},
                     {"debugLines", flag()},
                     {"profile", text()},
                     {"then", list({{"type", "string"}, {"pattern", "\\.json$"}})},
                     {"set", list(set)},
                     {"steps", list(step)}}),
               {"scene"}));
}

}  // namespace

// These names become the file names on disk, in this order; the registry is only read.
std::vector<std::pair<std::string, Json>> fileSchemas(const io::Registry& registry) {
    return {{"scene.schema.json", io::sceneFileSchema(registry)},
            {"template.schema.json", io::templateFileSchema(registry)},
            {"material.schema.json", materialSchema(registry)},
            {"controller.schema.json", controllerSchema(registry)},
            {"environment.schema.json", environmentSchema(registry)},
            {"site.schema.json", siteSchema(registry)},
            {"scenario.schema.json", scenarioSchema(registry)}};
}

std::vector<std::filesystem::path> writeFileSchemas(const std::filesystem::path& dir) {
    io::Registry registry;
    registerAllModules(registry);
    std::error_code ec;
    // A folder that already exists is not an error. The error_code form is used so that the
    // exception thrown below can name the folder.
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error(dir.string() + ": cannot make the folder: " + ec.message());
    std::vector<std::filesystem::path> written;
    for (const auto& [name, schema] : fileSchemas(registry)) {
        const std::filesystem::path file = dir / name;
        // Replaces an older file of the same name. Binary mode keeps line ends as a bare "\n" on
        // each platform.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << schema.dump(2) << "\n";
        // Flushing first brings out errors that would otherwise stay in the buffer until the
        // stream closes. A file that could not be opened is caught here too, since the stream is
        // already in a failed state. Files written before the failure stay in place.
        if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
        written.push_back(file);
    }
    return written;
}

}  // namespace hw::app
