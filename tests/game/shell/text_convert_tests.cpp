// Numbers as the texts the heads-up line, the panels and the log show.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/text_convert.h"

namespace {

// Pairs numbers and truth values with the exact text the conversions must give, sign and rounding
// included. Each test calls one conversion directly and needs no engine or game state.
struct FloatCase {
    float value;
    const char* text;
};

TEST(FloatToText, RoundsToTheNearestWholeNumberWithHalvesAwayFromZero) {
    // Halves leave zero: 2.5 gives 3, not the even 2. A negative value that rounds to zero, such
    // as -0.49, loses its minus sign.
    const FloatCase cases[] = {
        {0.5f, "1"},   {-0.5f, "-1"},  {2.5f, "3"},   {-2.5f, "-3"},  {1.49f, "1"},
        {-1.49f, "-1"}, {1.5f, "2"},   {0.0f, "0"},   {-0.0f, "0"},   {0.49f, "0"},
        {-0.49f, "0"},  {27.5f, "28"}, {9.99f, "10"}, {1234567.f, "1234567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToText(c.value), c.text) << "value " << c.value;
    }
}

TEST(IntToText, PlainDecimalWithNoPaddingAndAMinusForNegatives) {
    // INT32_MIN is here because its positive counterpart does not fit in 32 bits.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {1000, "1000"}, {-1, "-1"}, {600, "600"},
        {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(IntToText(value), text);
}

TEST(BoolToText, UpperCaseWords) {
    EXPECT_EQ(BoolToText(true), "TRUE");
    EXPECT_EQ(BoolToText(false), "FALSE");
}

}  // namespace
