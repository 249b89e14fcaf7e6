/*
 * Reads and writes component fields by name, as JSON values, on a small scene of three Probes.
 * References appear as object paths, which a set resolves against the scene of the component. A
 * set that fails must change nothing and report where in the JSON it failed.
 */
#include "io_fixture.h"
#include "test_types.h"

#include "platform/io/scene_file.h"
#include "platform/io/state_dump.h"

namespace hw::io::test {
namespace {

class FieldAccessTest : public IoTest {
protected:
    FieldAccessTest() {
        loadScene(engine, text(R"({"objects": [
            {"name": "Root", "components": [{"type": "Probe", "speed": 2, "peer": "Root/Kid"}],
             "children": [{"name": "Kid", "components": [{"type": "Probe"}]}]},
            {"name": "Other", "components": [{"type": "Probe"}]}]})"));
        probe = engine.find("Root")->getComponent<Probe>();
    }
    Probe* probe = nullptr;
};

TEST_F(FieldAccessTest, GetsFieldsByTheirSceneNames) {
    EXPECT_EQ(getField(*probe, "speed"), 2);
    EXPECT_EQ(getField(*probe, "peer"), "Root/Kid");  // a path from the scene's roots
    EXPECT_EQ(getField(*probe, "enabled"), true);
    // The scene text gives no level, so 5 is the component's own value.
    EXPECT_EQ(getField(*probe, "level"), 5);
    EXPECT_THROW(getField(*probe, "sped"), std::invalid_argument);
}

TEST_F(FieldAccessTest, SetsFieldsResolvingPathsInTheScene) {
    setField(*probe, "peer", Json("Other"));
    EXPECT_EQ(probe->peer.get(), engine.find("Other")->getComponent<Probe>());
    // The write goes through the component's own limit: -3 is accepted and becomes 0.
    setField(*probe, "level", Json(-3));
    EXPECT_FLOAT_EQ(probe->level(), 0);
    setField(*probe, "enabled", Json(false));
    EXPECT_FALSE(probe->enabled());
}

TEST_F(FieldAccessTest, FailedSetLeavesTheValueAndNamesThePath) {
    setField(*probe, "peers", Json::parse(R"(["Root", "Other"])"));
    try {
        // The first entry resolves and the second does not, so a list filled in place would be
        // left half changed. The file name given to the parser comes back in the error, with the
        // zero-based index [1].
        setField(*probe, "peers", JsonReader::parse(R"(["Other", "Nope"])", "scenario.json"));
        FAIL() << "set";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), "scenario.json");
        EXPECT_EQ(e.jsonPath(), "[1]");
    }
    ASSERT_EQ(probe->peers.size(), 2u);
    EXPECT_EQ(probe->peers[0].get(), probe);
    EXPECT_THROW(setField(*probe, "speed", Json("fast")), FileError);
    EXPECT_FLOAT_EQ(probe->speed, 2);
}

}  // namespace
}  // namespace hw::io::test
