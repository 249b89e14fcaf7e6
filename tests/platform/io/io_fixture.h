/*
 * Gives each test a fresh engine with the io module and the test types registered, and helpers
 * that name a data file or parse inline JSON.
 */
#pragma once
// An engine whose asset root is the io tests' data folder.

#include "platform/engine/engine.h"
#include "platform/io/asset_store.h"
#include "platform/io/engine_with.h"
#include "platform/io/json_reader.h"
#include "platform/io/register_module.h"
#include "platform/io/test_types.h"

#include <gtest/gtest.h>

#include <string>

namespace hw::io::test {

class IoTest : public ::testing::Test {
protected:
    IoTest() {
        engine.log().setConsole(false);
        AssetStore::of(engine).setRoot(HW_IO_TEST_DATA);
    }
    static std::string data(const std::string& relative) {
        return std::string(HW_IO_TEST_DATA) + "/" + relative;
    }
    // Nothing is read from disk: file is just the name that a FileError reports.
    static JsonReader text(const std::string& json, const std::string& file = "test.json") {
        return JsonReader::parse(json, file);
    }

    io::EngineWith<io::registerModule, io::test::registerTestTypes> engine;
};

}  // namespace hw::io::test
