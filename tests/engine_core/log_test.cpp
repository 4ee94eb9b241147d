// The log: one line per entry on standard error.
#include <gtest/gtest.h>

#include <regex>
#include <string>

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

}  // namespace
