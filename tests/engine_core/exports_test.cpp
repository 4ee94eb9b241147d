// The built library exports every procedure of korvex.h by name, as the game
// looks them up, and hides the engine's own functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvex.h"
#include "tests/platform/test_platform.h"

namespace {

TEST(Exports, EveryProcedureOfTheHeaderAndNothingInternal) {
    void* library = testplatform::OpenLibrary(KORVEX_LIBRARY_PATH);
    ASSERT_NE(library, nullptr) << testplatform::LibraryError();
    std::vector<std::string> missing;
#define KVX_CHECK_EXPORT(ret, name, params) \
    if (testplatform::FindInLibrary(library, #name) == nullptr) missing.push_back(#name);
    KVX_PROCS(KVX_CHECK_EXPORT)
#undef KVX_CHECK_EXPORT
    EXPECT_TRUE(missing.empty()) << "missing: " << testing::PrintToString(missing);
    // kvx::Log and kvx::RunTimers, by their linker names.
    EXPECT_EQ(testplatform::FindInLibrary(library, "_ZN3kvx3LogEPKcz"), nullptr);
    EXPECT_EQ(testplatform::FindInLibrary(library, "_ZN3kvx9RunTimersEm"), nullptr);
    testplatform::CloseLibrary(library);
}

}  // namespace
