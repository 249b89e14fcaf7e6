// Reports of a lasting state: one line when it begins, another only after it ended.
#include "platform/engine/log.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

TEST(LogOnceTest, ALastingStateIsReportedOnceUntilItEnds) {
    Log log;
    log.setConsole(false);
    LogOnce hang;
    auto frame = [&](bool hanging) {
        if (!hanging) {
            hang.reset();
        } else if (hang.first()) {
            log.warning("page is not responding");
        }
    };
    for (bool hanging : {true, true, true, false, false, true, true}) frame(hanging);
    EXPECT_EQ(log.count("page is not responding"), 2u);
}

TEST(LogOnceTest, EachKeyIsReportedOnce) {
    LogOnceEach shaders;
    EXPECT_TRUE(shaders.first("Custom/Glow"));
    EXPECT_FALSE(shaders.first("Custom/Glow"));
    EXPECT_TRUE(shaders.first("Custom/Fog"));
    EXPECT_FALSE(shaders.first(std::string("Custom/Fog")));
}

}  // namespace
}  // namespace hw
