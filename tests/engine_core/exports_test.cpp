// The built library exports every procedure of korvex.h by name, as the game
// looks them up, and hides the engine's own functions.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvex.h"

namespace {

TEST(Exports, EveryProcedureOfTheHeaderAndNothingInternal) {
    void* library = dlopen(KORVEX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    std::vector<std::string> missing;
#define KVX_CHECK_EXPORT(ret, name, params) \
    if (dlsym(library, #name) == nullptr) missing.push_back(#name);
    KVX_PROCS(KVX_CHECK_EXPORT)
#undef KVX_CHECK_EXPORT
    EXPECT_TRUE(missing.empty()) << "missing: " << testing::PrintToString(missing);
    // kvx::Log and kvx::RunTimers, by their linker names.
    EXPECT_EQ(dlsym(library, "_ZN3kvx3LogEPKcz"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN3kvx9RunTimersEm"), nullptr);
    dlclose(library);
}

}  // namespace
