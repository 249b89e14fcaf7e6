/*
 * Loads assets through the store and compares pointers, since repeated requests for one asset must
 * give the same object rather than an equal one. Absence and refusal are kept apart: an unknown
 * path or a wrong type gives null, while a path that leaves the root, is absolute or is empty
 * throws. A file that exists but cannot be read as its type throws too, with its place.
 */
#include "io_fixture.h"
#include "test_types.h"

#include "platform/io/asset_store.h"

namespace hw::io::test {
namespace {

using AssetStoreTest = IoTest;

TEST_F(AssetStoreTest, LoadsByPathOnceWithOrWithoutExtension) {
    Swatch* red = Resources::load<Swatch>("Materials/red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->color, Color::red());
    EXPECT_EQ(red->name(), "red");
    EXPECT_EQ(red->assetPath(), "Materials/red.swatch.json");
    EXPECT_EQ(Resources::load<Swatch>("Materials/red.swatch.json"), red);
    // The path is normalised before the lookup, so a detour that stays inside the root finds the
    // same object.
    EXPECT_EQ(Resources::load<Swatch>("Materials/../Materials/red"), red);
}

TEST_F(AssetStoreTest, BuiltinsByNameAndMissingAssets) {
    AssetStore& store = AssetStore::of(engine);
    Swatch* builtin = store.load<Swatch>("defaultSwatch");
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->color, Color::gray());
    EXPECT_EQ(store.load<Swatch>("defaultSwatch"), builtin);
    EXPECT_EQ(store.load<Swatch>("Materials/none"), nullptr);
    EXPECT_EQ(store.load<Sound>("Materials/red"), nullptr);  // a Swatch, not a Sound
}

TEST_F(AssetStoreTest, PathsStayInsideTheRoot) {
    AssetStore& store = AssetStore::of(engine);
    for (const char* path : {"../io/data/Materials/red", "/etc/passwd", "", "Materials/../../x"}) {
        EXPECT_THROW(store.load<Swatch>(path), std::invalid_argument) << path;
    }
}

TEST_F(AssetStoreTest, MalformedFileNamesTheFile) {
    try {
        Resources::load<Swatch>("Materials/broken");
        FAIL() << "loaded";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.file().ends_with("Materials/broken.swatch.json")) << e.what();
        EXPECT_EQ(e.jsonPath(), "color");
    }
}

}  // namespace
}  // namespace hw::io::test
