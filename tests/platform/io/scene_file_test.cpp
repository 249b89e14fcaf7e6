/*
 * Checks scene loading from end to end: JSON text or a data file goes through loadScene into live
 * objects, and the tests then inspect those objects, dump them back to JSON or examine the error.
 * The successful cases cover field values, references, templates and the order of awake calls. The
 * failing cases run from one table, each with its expected file, JSON path and message, and also
 * check that the engine is left as it was. Recorder's event list is static and outlives a test, so
 * it has to be cleared before use.
 */
#include "io_fixture.h"
#include "test_types.h"

#include "platform/engine/camera.h"
#include "platform/io/scene_file.h"
#include "platform/io/state_dump.h"
#include "platform/io/type_registry.h"

#include <cmath>

namespace hw::io::test {
namespace {

using SceneFileTest = IoTest;

// Compares each value in every_kind.json with what reached the object. Most of the expected values
// differ from the defaults in Probe, so a field that was skipped would show up.
TEST_F(SceneFileTest, ReadsEveryFieldKind) {
    Scene& scene = loadScene(engine, data("every_kind.json"));
    EXPECT_EQ(scene.name(), "EveryKind");
    SceneObject& root = *scene.find("Root");
    SceneObject& child = *scene.find("Root/Child");
    SceneObject& leaf = *scene.find("Root/Child/Leaf");
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.layer(), 8);
    // The layer's name is asked of the engine, not the scene, because layer names are kept there.
    EXPECT_EQ(engine.layers().layerToName(8), "Gizmo");
    // Rotations are compared approximately, since converting Euler angles to a quaternion rounds.
    EXPECT_TRUE(math::approxEqual(root.transform().rotation(), math::euler(0, 90, 0)));
    EXPECT_EQ(root.transform().localScale(), Vec3(2));
    EXPECT_FALSE(child.activeSelf());
    EXPECT_EQ(leaf.layer(), 9);

    auto* p = root.getComponent<Probe>();
    // An ASSERT, because the checks after it dereference p and the test must stop here if it is
    // null.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->typeName(), "Probe");
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 0.1f);
    EXPECT_EQ(p->label, "héllo \"quoted\"");
    EXPECT_EQ(p->mode, Mode::Fast);
    EXPECT_EQ(p->size, Vec2(3, 4));
    EXPECT_EQ(p->offset, Vec3(1, 0, -1));
    EXPECT_TRUE(math::approxEqual(p->turn, math::euler(0, 0, 90)));
    // A channel of 128 / 255 is about 0.502, not 0.5.
    EXPECT_EQ(p->tint, Color(1, 128 / 255.0f, 0, 128 / 255.0f));
    // Layers 0, 5 and 8 set one bit each: 1 + 32 + 256 = 289.
    EXPECT_EQ(p->mask.value, (1 << 0) | (1 << 5) | (1 << 8));
    EXPECT_EQ(p->key, KeyCode::LeftControl);
    // References are compared by address: each must point at the very object or component in the
    // loaded scene, not at an equal one.
    EXPECT_EQ(p->target.get(), &child);
    EXPECT_EQ(p->anchor.get(), &leaf.transform());
    // The child carries two Probes and this reference picks the second, index 1. The dump test
    // below expects the same index to be written out.
    EXPECT_EQ(p->peer.get(), child.getComponents<Probe>()[1]);
    ASSERT_TRUE(p->swatch);
    EXPECT_EQ(p->swatch->color, Color::red());
    EXPECT_EQ(p->info.swatch.get(), p->swatch.get());  // same file, with or without extension
    ASSERT_TRUE(p->m_PlacedTemplate);
    // The field refers to the template itself, which lives in the engine's templates scene, and
    // not to an instance in the loaded scene.
    EXPECT_EQ(&p->m_PlacedTemplate->scene(), &engine.templates());
    // The size is asserted before elements are indexed. It also shows that the empty reference at
    // index 2 keeps its place and is not dropped.
    ASSERT_EQ(p->peers.size(), 3u);
    EXPECT_EQ(p->peers[1].get(), child.getComponent<Probe>());
    EXPECT_FALSE(p->peers[2]);
    EXPECT_EQ(p->weights, (std::vector<float>{0.25f, 0.5f, 1e-3f}));
    ASSERT_EQ(p->infos.size(), 2u);
    // References inside a record inside a list are resolved as well, not just those directly on a
    // component.
    EXPECT_EQ(p->infos[0].owner.get(), &leaf);
    // This name belongs to the built-in Swatch in registerTestTypes, which a callback creates
    // without a file.
    EXPECT_EQ(p->infos[0].swatch->name(), "defaultSwatch");
    EXPECT_EQ(p->infos[1].name, "two");
    // The default is 5 and setLevel clamps to 0..10, so 10 can only come from a written value of
    // 10 or more.
    EXPECT_FLOAT_EQ(p->level(), 10);  // through the clamping setter

    // typeName() gives the name used at registration, whose first letter differs in case from the
    // C++ class.
    EXPECT_EQ(root.getComponent<LowerNamed>()->typeName(), "lowerNamed");
    auto* d = root.getComponent<Derived>();
    // baseValue is registered on Base alone, so this value arrives through the inherited field
    // list.
    EXPECT_FLOAT_EQ(d->baseValue, 4.5f);
    EXPECT_EQ(d->extra, 9);
    auto* second = child.getComponents<Probe>()[0];
    EXPECT_EQ(second->key, KeyCode::Z);
    // The value 4 is bit 2 alone, so this mask holds just layer 2.
    EXPECT_EQ(second->mask.value, 4);
    // Unset fields keep the constructor's defaults.
    EXPECT_FLOAT_EQ(second->speed, 1.5f);
    EXPECT_EQ(second->label, "probe");

    // The engine's own types, which the io module's entry registers.
    auto* cam = scene.find("Camera")->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 45);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(cam->cullingMask, LayerMask::everything());
    EXPECT_EQ(Camera::main(), cam);
}

// Dumps a loaded scene, loads that text and dumps again. Comparing two dumps catches a value that
// is lost or altered on the way through, without listing the fields here.
TEST_F(SceneFileTest, DumpLoadsBackAsTheSameScene) {
    const Json first = dump(loadScene(engine, data("every_kind.json")));
    // The dump includes "state" members, so the loader has to accept them although it refuses
    // unknown members elsewhere.
    loadScene(engine, text(first.dump(), "dump.json"));
    const Json second = dump(engine.activeScene());
    // Dumping the whole engine puts scenes in an array, and its first entry must equal the dump of
    // the active scene.
    EXPECT_EQ(dump(engine)["scenes"][0], second);
    EXPECT_EQ(first, second) << first.dump(2) << "\n---\n" << second.dump(2);

    // The dump carries engine facts beside the file's own values.
    const Json& root = second["objects"][0];
    EXPECT_EQ(root["state"]["activeInHierarchy"], true);
    EXPECT_EQ(root["state"]["position"], Json::array({1, 2, 3}));
    // The child is inactive in the file, while its root reports true just above.
    EXPECT_EQ(root["children"][0]["state"]["activeInHierarchy"], false);
    // The path alone would not say which of the two Probes on Root/Child is meant, so the index
    // goes with it.
    EXPECT_EQ(root["components"][0]["peer"], Json::parse(R"({"path": "Root/Child", "index": 1})"));
    EXPECT_EQ(root["components"][0]["m_PlacedTemplate"],
              Json::parse(R"({"template": "Templates/Window.json"})"));
    // Widening the float 0.1 to double gives about 0.1000000015, which is not equal to the 0.1
    // here. The dump must therefore write the short decimal.
    EXPECT_EQ(root["components"][0]["speed"], 0.1);
}

// A NaN is set in code because the scene's JSON cannot express one. findNonFinite returns nullopt
// while every number is finite, otherwise the object's path followed by the member path inside
// that object.
TEST_F(SceneFileTest, DumpNamesWhereANumberIsNotFinite) {
    Scene& scene = loadScene(engine, text(R"({"objects": [{"name": "Window", "children": [
        {"name": "Bar"}, {"name": "Page", "components": [{"type": "Probe"}]}]}]})"));
    EXPECT_EQ(findNonFinite(dump(engine)), std::nullopt);
    engine.find("Window/Page")->getComponent<Probe>()->weights = {1, std::nanf("")};
    // Index 1 is the NaN, as weights[0] is a plain 1. The whole-engine dump and the single-scene
    // dump must give the same location.
    EXPECT_EQ(findNonFinite(dump(engine)), "Window/Page: components[0].weights[1]");
    EXPECT_EQ(findNonFinite(dump(scene)), "Window/Page: components[0].weights[1]");
}

// A and B refer to each other, so A's peer comes later in the file. "awake A peer" is possible
// only if B was created, linked and live before the first awake ran.
TEST_F(SceneFileTest, AwakeRunsAfterEveryObjectOfTheFileIsLive) {
    // The list is static and shared by all Recorders in the process, so events from an earlier
    // load would spoil the comparison.
    Recorder::events().clear();
    loadScene(engine, text(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "peer": "B"}]},
        {"name": "B", "components": [{"type": "Recorder", "peer": "A"}]}]})"));
    // Awake and enable run as a pair for each object in file order; the loader does not finish
    // every awake before the first enable.
    EXPECT_EQ(Recorder::events(),
              (std::vector<std::string>{"awake A peer", "enable A", "awake B peer", "enable B"}));
    EXPECT_EQ(engine.find("B")->getComponent<Recorder>()->peer.get(),
              engine.find("A")->getComponent<Recorder>());
}

// One row of the failure table: a scene text and the error that loading it must raise.
struct BadFile {
    std::string name;
    std::string json;
    std::string path;     // JSON path of the error
    std::string message;  // a fragment of the message
    // Rows override this when the error lies in an asset or template that the scene pulls in,
    // since the error then names that file and a path inside it.
    std::string file = "bad.json";
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it, a failing case would show the raw bytes of the struct.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.name;
}

class BadSceneFile : public IoTest, public ::testing::WithParamInterface<BadFile> {};

// Puts the given members into a Probe that is the second component of the fourth root, which is
// why the rows using it expect paths under objects[3].components[1]. A, B and C have no
// components, so they serve as reference targets that lack a Probe.
std::string withProbe(const std::string& fields) {
    return R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
        {"name": "D", "components": [{"type": "Marker"}, {"type": "Probe", )" +
           fields + "}]}]}";
}

// Root objects each holding the next as its only child, `depth` objects in all.
std::string nestedObjects(int depth) {
    // For depth 2 this gives {"objects": [{"name": "o", "children": [{"name": "o", "children":
    // []}]}]}: each opening piece is closed by one "]}" and the last one closes the document.
    std::string json = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) json += R"({"name": "o", "children": [)";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json + "]}";
}

// The path of the value at the nesting limit in nestedObjects(): the document, "objects" and
// each object with its "children" are levels.
std::string deepestObjectPath() {
    std::string path = "objects[0]";
    // Each object and its children array use two levels, hence the step of 2. With a limit of 256
    // the loop runs for 2, 4, ... 254 and appends 127 parts.
    for (std::size_t level = 2; level < kMaxJsonDepth; level += 2) path += ".children[0]";
    return path;
}

// Runs once per table row. A good scene is loaded first so that there is something the failed load
// could damage.
TEST_P(BadSceneFile, FailsNamingFilePathAndExpectation) {
    const BadFile& bad = GetParam();
    loadScene(engine, text(R"({"objects": [{"name": "Existing"}]})"));
    // Counted after the good load, so the comparison at the end reveals both lost and leftover
    // objects.
    const std::size_t objects = engine.objectCount();
    try {
        loadScene(engine, text(bad.json, "bad.json"));
        // Reached when no exception came. FAIL() returns at once, so the state checks after the
        // catch are skipped.
        FAIL() << "loaded";
    } catch (const FileError& e) {
        // Just the end of the name is compared, so a row can give a path relative to the asset
        // root whatever comes before it.
        EXPECT_TRUE(e.file().ends_with(bad.file)) << e.file();
        EXPECT_EQ(e.jsonPath(), bad.path) << e.what();
        EXPECT_NE(e.message().find(bad.message), std::string::npos) << e.what();
    }
    // Nothing half-loaded: the previous scene stays, no object is left over.
    EXPECT_EQ(engine.objectCount(), objects);
    EXPECT_NE(engine.find("Existing"), nullptr);
    // Objects under construction must not stay behind in the staging scene either.
    EXPECT_TRUE(engine.staging().roots().empty());
}

// Each row's name becomes part of a test name, so it must be unique and made of letters, digits or
// underscores. An empty path means the whole document, as for a syntax error. Rows with a fifth
// value expect the error inside another file: BrokenAsset reports "color" in the swatch file, not
// the "swatch" field that led there, and template files use "object" where scenes use
// "objects[0]". A new row that breaks one field should go through withProbe, so its path starts
// the same way.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFile,
    ::testing::Values(
        BadFile{"Syntax", R"({"objects": [)", "", "invalid JSON at line 1"},
        BadFile{"NotAnArray", R"({"objects": {}})", "objects", "expected an array"},
        BadFile{"UnknownTopMember", R"({"objects": [], "object": {}})", "object", "unknown member"},
        BadFile{"MissingName", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
                "objects[0].children[0]", "missing required member \"name\""},
        BadFile{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "objects[0].components[0].type", "unknown component type \"Nope\""},
        BadFile{"MisspeltType",
                R"({"objects": [{"name": "A", "components": [{"type": "Prboe"}]}]})",
                "objects[0].components[0].type", "\"Prboe\" (did you mean Probe?)"},
        BadFile{"TransformRecord",
                R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
                "objects[0].components[0].type", "\"transform\" member"},
        BadFile{"UnknownField", withProbe(R"("rotateSensivity": 2)"),
                "objects[3].components[1].rotateSensivity",
                "unknown field \"rotateSensivity\" of Probe"},
        BadFile{"WrongKind", withProbe(R"("speed": "fast")"), "objects[3].components[1].speed",
                "expected a number, got \"fast\""},
        BadFile{"IntNotWhole", withProbe(R"("count": 1.5)"), "objects[3].components[1].count",
                "expected a whole number"},
        BadFile{"UnknownEnum", withProbe(R"("mode": "Turbo")"), "objects[3].components[1].mode",
                "expected one of Off, Slow, Fast"},
        BadFile{"UnknownKey", withProbe(R"("key": "NoSuchKey")"), "objects[3].components[1].key",
                "expected a key name"},
        BadFile{"UnknownMaskLayer", withProbe(R"("mask": ["UI", "Nope"])"),
                "objects[3].components[1].mask[1]", "unknown layer \"Nope\""},
        BadFile{"UnknownObjectLayer", R"({"objects": [{"name": "A", "layer": "Nope"}]})",
                "objects[0].layer", "unknown layer \"Nope\""},
        BadFile{"UnresolvedRef", withProbe(R"("peer": "D/Nope")"), "objects[3].components[1].peer",
                "no object \"D/Nope\""},
        BadFile{"RefWithoutComponent", withProbe(R"("peer": "A")"), "objects[3].components[1].peer",
                "object \"A\" has no Probe component"},
        BadFile{"AmbiguousRef", R"({"objects": [{"name": "A"}, {"name": "A"},
                  {"name": "D", "components": [{"type": "Probe", "target": "A"}]}]})",
                "objects[2].components[0].target", "ambiguous: 2 objects"},
        BadFile{"MissingAsset", withProbe(R"("swatch": "Materials/none")"),
                "objects[3].components[1].swatch", "no Swatch asset \"Materials/none\""},
        BadFile{"AssetOutsideRoot", withProbe(R"("swatch": "../../secret")"),
                "objects[3].components[1].swatch", "must be relative to the asset root"},
        BadFile{"BrokenAsset", withProbe(R"("swatch": "Materials/broken")"), "color",
                "expected a colour", "Materials/broken.swatch.json"},
        BadFile{"RecordMember", withProbe(R"("infos": [{"name": "x"}, {"nmae": "y"}])"),
                "objects[3].components[1].infos[1].nmae", "unknown field \"nmae\" of Info"},
        BadFile{
            "EnabledOnPlainComponent",
            R"({"objects": [{"name": "A", "components": [{"type": "Marker", "enabled": false}]}]})",
            "objects[0].components[0].enabled", "no enabled flag"},
        BadFile{"MissingTemplate",
                withProbe(R"("m_PlacedTemplate": {"template": "Templates/None.json"})"),
                "objects[3].components[1].m_PlacedTemplate.template", "no template file"},
        BadFile{"TemplateCycle",
                withProbe(R"("m_PlacedTemplate": {"template": "Templates/CycleA.json"})"),
                "object.children[0].components[0].m_PlacedTemplate.template",
                "template cycle: Templates/CycleA.json -> Templates/CycleB.json -> "
                "Templates/CycleA.json",
                "Templates/CycleB.json"},
        BadFile{"InstanceCycle", R"({"objects": [{"template": "Templates/CycleC.json"}]})",
                "object.children[0].template",
                "template cycle: Templates/CycleC.json -> Templates/CycleC.json",
                "Templates/CycleC.json"},
        BadFile{"InstanceWithoutTemplate", R"({"objects": [{"template": "Templates/None.json"}]})",
                "objects[0].template", "no template file"},
        BadFile{"InstanceName",
                R"({"objects": [{"template": "Templates/Window.json", "name": 3}]})",
                "objects[0].name", "expected a string"},
        // Refused while reading, before anything walks the file (20,000 deep took the stack).
        BadFile{"NestedTooDeep", nestedObjects(20000), deepestObjectPath(),
                "nested deeper than 256 levels"},
        BadFile{"NumberBeyondDouble", withProbe(R"("speed": -1e999)"),
                "objects[3].components[1].speed", "the number -1e999 is too large"},
        // Whole numbers beyond 64 bits read back as others (2^64 - 1 as -1): refused.
        BadFile{"WholeNumberBeyond64Bits", withProbe(R"("count": 18446744073709551615)"),
                "objects[3].components[1].count", "18446744073709551615 is out of range"},
        BadFile{"NegativeBeyond64Bits", withProbe(R"("count": -9223372036854775809)"),
                "objects[3].components[1].count", "-9223372036854775809 is out of range"},
        BadFile{"DuplicateMember", withProbe(R"("speed": 1, "count": 2, "speed": 3)"),
                "objects[3].components[1].speed", "duplicate member \"speed\""},
        BadFile{"NumberBeyondFloat", withProbe(R"("speed": 1e300)"),
                "objects[3].components[1].speed", "expected a number that fits a float"},
        BadFile{"UserLayerTaken", R"({"layers": {"Gizmo": 5}, "objects": []})", "layers.Gizmo",
                "a user layer number from 6 to 31"}),
    [](const auto& info) { return info.param.name; });

// An instance record may carry its own members: name and transform replace the template's, while
// components and children are added to it. The second record has none and must come out as the
// template describes.
TEST_F(SceneFileTest, TemplateInstancesTakeTheRecordsOwnMembers) {
    Scene& scene = loadScene(engine, text(R"({"objects": [
        {"template": "Templates/Window.json", "name": "Left", "transform": {"position": [-1, 0, 0]},
         "components": [{"type": "Marker", "note": "added"}],
         "children": [{"name": "Extra"}]},
        {"template": "Templates/Window.json"},
        {"name": "User", "components": [{"type": "Probe", "peer": "Left/TopBar/Close"}]}]})"));
    SceneObject& left = *scene.find("Left");
    // The position comes from the record, while the layer below is one the record does not
    // mention.
    EXPECT_TRUE(math::approxEqual(left.transform().position(), Vec3(-1, 0, 0)));
    EXPECT_EQ(left.layer(), 5);  // from the template
    EXPECT_EQ(left.getComponent<Marker>()->note, "added");
    EXPECT_NE(scene.find("Left/Extra"), nullptr);
    // TopBar comes from the template and Extra from the record, and both are found under the
    // instance's new name.
    Probe* close = scene.find("Left/TopBar/Close")->getComponent<Probe>();
    EXPECT_EQ(left.getComponent<Probe>()->peer.get(), close);  // its own, not the template's
    // A path in the scene file can reach into an instance, down to objects that only the template
    // describes.
    EXPECT_EQ(scene.find("User")->getComponent<Probe>()->peer.get(), close);
    EXPECT_NE(scene.find("Window"), nullptr);  // an instance keeps the template's name
}

// Loads a cyclic template twice, then a good one twice, to compare what remains in the templates
// scene.
TEST_F(SceneFileTest, FailedTemplateIsNeitherKeptNorCached) {
    EXPECT_THROW(loadTemplate(engine, "Templates/CycleA.json"), FileError);
    EXPECT_TRUE(engine.templates().roots().empty());
    // The second attempt must fail like the first. Had the first left a cache entry, this call
    // could return it without an error.
    EXPECT_THROW(loadTemplate(engine, "Templates/CycleA.json"), FileError);
    // A good template loads once and is cached.
    SceneObject& w = loadTemplate(engine, "Templates/Window.json");
    // The extra "./" must lead to the same cache entry: the addresses are equal and the templates
    // scene still holds one root.
    EXPECT_EQ(&loadTemplate(engine, "Templates/./Window.json"), &w);
    EXPECT_EQ(engine.templates().roots().size(), 1u);
    EXPECT_EQ(engine.find("Window"), nullptr);  // templates are not found by searches
}

}  // namespace
}  // namespace hw::io::test
