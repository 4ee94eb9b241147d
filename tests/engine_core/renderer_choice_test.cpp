// The renderer choice's sign of a graphics driver on Linux, on folders made
// for the test.
#if defined(__linux__)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "renderer_choice.h"

namespace {

// A graphics driver is taken as evident from a render node only.
TEST(RendererChoice, ARenderNodeMarksAGraphicsDriver) {
    struct Case {
        std::vector<std::string> entries;
        bool renderNode;
    };
    const Case cases[] = {
        {{"card0", "renderD128", "by-path"}, true},
        {{"renderD129"}, true},
        {{"card0"}, false},  // a display controller alone
        {{}, false},
    };
    for (const Case& c : cases) {
        char folder[] = "/tmp/dri.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        for (const std::string& entry : c.entries) {
            std::ofstream(std::string(folder) + "/" + entry).put('\n');
        }
        EXPECT_EQ(kvx::HasRenderNode(folder), c.renderNode) << c.entries.size() << " entries";
        for (const std::string& entry : c.entries) std::remove((std::string(folder) + "/" + entry).c_str());
        rmdir(folder);
    }
    EXPECT_FALSE(kvx::HasRenderNode("/nonexistent/dri"));
}

}  // namespace
#endif
