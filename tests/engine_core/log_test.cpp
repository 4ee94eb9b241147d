// The log: one line per entry on standard error.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core_support.h"
#include "engine_internal.h"
#include "korvex.h"

namespace {

std::string Logged(void (*write)()) {
    testing::internal::CaptureStderr();
    write();
    return testing::internal::GetCapturedStderr();
}

TEST(Log, GameLinesWithAndWithoutTheSecondsPrefix) {
    EXPECT_EQ(Logged([] { log_Add(" # TRUE # FALSE", 0); }), " # TRUE # FALSE\n");
    EXPECT_EQ(Logged([] { log_Add(nullptr, 0); }), "\n");
    const std::string stamped = Logged([] { log_Add(" # FALSE", 1); });
    EXPECT_TRUE(std::regex_match(stamped, std::regex(R"(\[ *[0-9]+\.[0-9]{3}\]  # FALSE\n)")))
        << stamped;
}

TEST(Log, EngineLinesAreMarked) {
    EXPECT_EQ(Logged([] { kvx::Log("texture %d of %s", 3, "data.pak"); }),
              "korvex: texture 3 of data.pak\n");
}

// A player's log says which release wrote it: the engine's first line names
// it, before the window's line, and a second start in the same run does not
// repeat it.
using LogStartTest = core::EngineTest;

TEST_F(LogStartTest, FirstLineOfTheLogNamesTheReleaseOnce) {
    engine_device(KVX_DEVICE_LOAD, [] { engine_stop(); });
    const std::string log = Logged([] {
        engine_start(0, 0);
        log_Add("after the first run", 0);
        engine_start(0, 0);
    });
    const std::string release = std::string("korvex: Valdrin ") + KVX_RELEASE_VERSION + "\n";
    EXPECT_TRUE(std::regex_search(KVX_RELEASE_VERSION, std::regex(R"(^[0-9]+\.[0-9]+)")))
        << KVX_RELEASE_VERSION;
    EXPECT_EQ(log.substr(0, release.size()), release) << log;
    EXPECT_EQ(log.find(release, 1), std::string::npos) << log;
    EXPECT_NE(log.find("korvex: window "), std::string::npos) << log;
}

}  // namespace
