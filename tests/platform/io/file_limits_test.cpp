// Inputs built to exhaust a reader: long template chains, template fan-out, files that are
// not files or are too large, huge names. Each is refused with a bounded message and leaves
// nothing behind.
#include "io_fixture.h"
#include "test_types.h"

#include "platform/io/engine_with.h"
#include "platform/io/instantiate.h"
#include "platform/io/register_module.h"
#include "platform/io/scene_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace hw::io::test {
namespace {

class FileLimitsTest : public IoTest {
protected:
    FileLimitsTest() {
        root = std::filesystem::temp_directory_path() /
               ("hw_file_limits_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "T");
        AssetStore::of(engine).setRoot(root);
    }
    ~FileLimitsTest() override {
        setMaxFileBytes(kDefaultMaxFileBytes);
        std::filesystem::remove_all(root);
    }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(root / relative) << text;
    }
    // T/0.json .. T/<n-1>.json, each holding `copies` copies of the next below its root.
    void templateChain(int n, int copies) const {
        for (int i = 0; i < n; ++i) {
            std::string children;
            for (int c = 0; c < copies && i + 1 < n; ++c) {
                children += std::string(c ? ", " : "") + R"({"template": "T/)" +
                            std::to_string(i + 1) + R"(.json"})";
            }
            write("T/" + std::to_string(i) + ".json", R"({"object": {"name": "n)" +
                                                          std::to_string(i) +
                                                          R"(", "children": [)" + children + "]}}");
        }
    }
    FileError loadError(const std::string& json) {
        try {
            loadScene(engine, text(json, "scene.json"));
        } catch (const FileError& e) {
            return e;
        }
        ADD_FAILURE() << "loaded";
        return FileError("", "", "");
    }

    std::filesystem::path root;
};

TEST_F(FileLimitsTest, TemplateChainsAreBoundedInDepth) {
    // A chain as deep as the limit loads, with every level copied.
    templateChain(static_cast<int>(AssetStore::kMaxTemplateDepth), 1);
    Scene& scene = loadScene(engine, text(R"({"objects": [{"template": "T/0.json"}]})"));
    EXPECT_NE(scene.find("n0/n1/n2/n3/n4/n5/n6/n7/n8/n9/n10/n11/n12/n13/n14/n15"), nullptr);

    // 5,000 files, each holding the next, took the stack; the chain is refused at the limit,
    // naming its files, in the file past it.
    templateChain(5000, 1);
    io::EngineWith<io::registerModule, io::test::registerTestTypes> fresh;
    fresh.log().setConsole(false);
    AssetStore::of(fresh).setRoot(root);
    try {
        loadScene(fresh, text(R"({"objects": [{"template": "T/0.json"}]})"));
        FAIL() << "loaded";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.file().ends_with("T/15.json")) << e.what();
        EXPECT_EQ(e.jsonPath(), "object.children[0].template");
        EXPECT_NE(e.message().find("templates nest deeper than 16 levels: T/0.json -> T/1.json"),
                  std::string::npos)
            << e.what();
        EXPECT_TRUE(e.message().ends_with("T/15.json -> T/16.json")) << e.what();
    }
    EXPECT_TRUE(fresh.templates().roots().empty());
    EXPECT_TRUE(fresh.staging().roots().empty());
}

TEST_F(FileLimitsTest, TemplateFanOutIsRefusedBeforeTheCopyThatPassesTheLimit) {
    // Twelve files, each holding two copies of the next: 2^12 - 1 objects from one record.
    templateChain(12, 2);
    AssetStore::of(engine).setMaxObjectsPerFile(1000);
    const FileError e = loadError(R"({"objects": [{"name": "Keep"}, {"template": "T/0.json"}]})");
    // T/2.json would make 1,023 objects: refused at its second copy of T/3.json (511).
    EXPECT_TRUE(e.file().ends_with("T/2.json")) << e.what();
    EXPECT_EQ(e.jsonPath(), "object.children[1].template");
    EXPECT_NE(e.message().find("more than 1000 objects"), std::string::npos) << e.what();
    EXPECT_TRUE(engine.staging().roots().empty());
    EXPECT_EQ(engine.find("Keep"), nullptr);

    // Within the limit the same chain loads whole, and the copies count as they are made.
    AssetStore::of(engine).setMaxObjectsPerFile(4095);
    Scene& scene = loadScene(engine, text(R"({"objects": [{"template": "T/0.json"}]})"));
    EXPECT_NE(scene.find("n0/n1/n2/n3/n4/n5/n6/n7/n8/n9/n10/n11"), nullptr);
    const FileError twice =
        loadError(R"({"objects": [{"template": "T/0.json"}, {"template": "T/0.json"}]})");
    EXPECT_TRUE(twice.file().ends_with("scene.json")) << twice.what();
    EXPECT_EQ(twice.jsonPath(), "objects[1].template");
}

std::size_t objectsBelow(const Transform& t) {
    std::size_t n = 1;
    for (const Transform* child : t.children()) n += objectsBelow(*child);
    return n;
}

std::size_t objectsIn(const Scene& scene) {
    std::size_t n = 0;
    for (const SceneObject* root : scene.roots()) n += objectsBelow(root->transform());
    return n;
}

TEST_F(FileLimitsTest, TheTemplateCacheHoldsEachFileOnce) {
    // Ten files, each holding two copies of the next (1,023 objects a copy) or one (ten).
    struct Case {
        const char* name;
        int copies;
        std::size_t objectsPerCopy;
    };
    for (const Case& c : {Case{"fan-out", 2, 1023}, Case{"chain", 1, 10}}) {
        SCOPED_TRACE(c.name);
        templateChain(10, c.copies);
        io::EngineWith<io::registerModule, io::test::registerTestTypes> fresh;
        fresh.log().setConsole(false);
        AssetStore::of(fresh).setRoot(root);
        Scene& scene = loadScene(
            fresh, text(R"({"objects": [{"template": "T/0.json"}, {"template": "T/0.json"}]})"));
        EXPECT_EQ(objectsIn(scene), 2 * c.objectsPerCopy);
        EXPECT_NE(scene.find("n0/n1/n2/n3/n4/n5/n6/n7/n8/n9"), nullptr);
        // Copies in files are built from the cached files: no template tree is held.
        EXPECT_EQ(objectsIn(fresh.templates()), 0u);

        // Asked for as an object, a template is built once, as one copy; the templates below
        // it are not held expanded besides it (the chain held 55 objects, the fan-out 2,036).
        SceneObject& top = loadTemplate(fresh, "T/0.json");
        EXPECT_EQ(objectsIn(fresh.templates()), c.objectsPerCopy);
        EXPECT_EQ(objectsBelow(instantiate(top).transform()), c.objectsPerCopy);

        // A built tree is what later copies follow (a set step may have changed it).
        loadTemplate(fresh, "T/9.json").setName("changed");
        Scene& again = loadScene(fresh, text(R"({"objects": [{"template": "T/8.json"}]})"));
        EXPECT_NE(again.find("n8/changed"), nullptr);
    }
}

TEST_F(FileLimitsTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
    const std::filesystem::path fifo = root / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    write("big.json", R"({"objects": [)" + std::string(5000, ' ') + "]}");
    setMaxFileBytes(4096);
    struct Case {
        std::filesystem::path file;
        std::string message;
    };
    // A FIFO blocked for ever and /dev/zero was read until memory ran out.
    for (const Case& c : {Case{"/dev/zero", "is not a regular file"},
                          Case{fifo, "is not a regular file"}, Case{root, "is a folder"},
                          Case{root / "big.json",
                               "the file is 5015 bytes, more than the limit of "
                               "4096 bytes"},
                          Case{root / "none.json", "cannot open the file"}}) {
        try {
            loadScene(engine, c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const FileError& e) {
            EXPECT_EQ(e.file(), c.file.string());
            EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
        }
    }
    setMaxFileBytes(kDefaultMaxFileBytes);
    EXPECT_NO_THROW(loadScene(engine, root / "big.json"));
}

TEST_F(FileLimitsTest, SymbolicLinksOutOfTheAssetRootAreRefused) {
    const auto outside = root.parent_path() / (root.filename().string() + "-outside");
    std::filesystem::create_directories(outside);
    write("../" + outside.filename().string() + "/Out.json", R"({"object": {"name": "Out"}})");
    std::filesystem::create_symlink(outside / "Out.json", root / "T" / "Link.json");
    std::filesystem::create_directory_symlink(outside, root / "Up");
    write("T/In.json", R"({"object": {"name": "In"}})");
    std::filesystem::create_symlink(root / "T" / "In.json", root / "T" / "Alias.json");
    for (const char* path : {"T/Link.json", "Up/Out.json"}) {
        const FileError e =
            loadError(R"({"objects": [{"template": ")" + std::string(path) + R"("}]})");
        EXPECT_EQ(e.jsonPath(), "objects[0].template");
        EXPECT_NE(e.message().find("leads out of the asset root through a symbolic link"),
                  std::string::npos)
            << e.what();
    }
    // A link that stays inside the root is followed.
    Scene& scene = loadScene(engine, text(R"({"objects": [{"template": "T/Alias.json"}]})"));
    EXPECT_NE(scene.find("In"), nullptr);
    std::filesystem::remove_all(outside);
}

TEST_F(FileLimitsTest, HugeNamesAreQuotedShortAndRefusedQuickly) {
    // A 10 MB type name took the edit distance half a minute and printed 10 MB.
    const std::string huge(10'000'000, 'Q');
    const FileError type =
        loadError(R"({"objects": [{"name": "A", "components": [{"type": ")" + huge + R"("}]}]})");
    EXPECT_EQ(type.jsonPath(), "objects[0].components[0].type");
    EXPECT_NE(type.message().find("unknown component type \"QQQQ"), std::string::npos);
    EXPECT_LT(type.message().size(), 200u) << type.message().substr(0, 200);
    // A long key is clipped in the path and in the message.
    const FileError key = loadError(R"({"objects": [{"name": "A", ")" + huge + R"(": 1}]})");
    EXPECT_LT(std::string(key.what()).size(), 400u);
    EXPECT_NE(key.message().find("unknown member \"QQQ"), std::string::npos);
    // A name a few edits off is still suggested.
    const FileError near =
        loadError(R"({"objects": [{"name": "A", "components": [{"type": "Prbe"}]}]})");
    EXPECT_NE(near.message().find("did you mean Probe?"), std::string::npos) << near.what();
}

}  // namespace
}  // namespace hw::io::test
