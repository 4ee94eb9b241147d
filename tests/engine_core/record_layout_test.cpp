// The records the game reaches into lie as korvex.h describes them: 32-bit
// fields, and pointers as wide as the build's. The 32-bit Windows build is the
// one where every figure is the header's own: 4-byte handles and pointers.
#include <gtest/gtest.h>

#include <cstddef>

#include "korvex.h"

namespace {

struct Placement {
    const char* field;
    size_t offset;
    size_t expected;
};

TEST(RecordLayout, FieldsLieWhereTheGameReadsThem) {
    constexpr size_t pointer = sizeof(void*);
    const Placement placements[] = {
        {"kvx_memory.Memory", offsetof(kvx_memory, Memory), 0},
        {"kvx_memory.Size", offsetof(kvx_memory, Size), pointer},
        {"kvx_memory.Position", offsetof(kvx_memory, Position), pointer + 4},
        {"sizeof kvx_memory", sizeof(kvx_memory), pointer + 8},
        {"kvx_timer.Active", offsetof(kvx_timer, Active), 0},
        {"kvx_timer.Interval", offsetof(kvx_timer, Interval), 4},
        {"sizeof kvx_timer", sizeof(kvx_timer), 8},
        {"kvx_font.Count", offsetof(kvx_font, Count), 0},
        {"kvx_font.Pages", offsetof(kvx_font, Pages), pointer},  // after padding on 64 bits
        {"sizeof kvx_font", sizeof(kvx_font), 2 * pointer},
        {"kvx_rect.H", offsetof(kvx_rect, H), 12},
        {"sizeof kvx_rect", sizeof(kvx_rect), 16},
    };
    for (const Placement& p : placements) EXPECT_EQ(p.offset, p.expected) << p.field;
}

#if defined(_WIN32) && !defined(_WIN64)
TEST(RecordLayout, ThirtyTwoBitWindowsHasFourByteHandlesAndPointers) {
    EXPECT_EQ(sizeof(kvx_texture*), 4u);
    EXPECT_EQ(sizeof(kvx_widget*), 4u);
    EXPECT_EQ(sizeof(kvx_proc), 4u);
    EXPECT_EQ(sizeof(kvx_memory), 12u);
    EXPECT_EQ(sizeof(kvx_font), 8u);
}
#endif

}  // namespace
