// layers_test.cpp: the game's includes run one way, from the shell down to the
// engine, and never in a circle; and the reading that says so catches each
// kind of fault in a small tree made for it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_graph.h"

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(LayerTest, TheGameAndItsEngineHoldTheirLayers) {
    const auto faults = LayerFaults(VALDRIN_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A tree of the five layer folders, each file given its lines.
class SmallTree : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's inside this string, so it has to be a writable buffer, and root
        // is taken only after the call.
        std::string pattern = (fs::temp_directory_path() / "valdrin-layers-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The folders come first: an ofstream makes no folder, and LayerFaults reports each layer
        // folder it does not find.
        for (const char* folder : {"korvex/include", "korvex/src", "core", "battlefield", "panel", "shell"})
            fs::create_directories(root / folder);
        Write("korvex/include/korvex.h", "#pragma once\n");
        Write("korvex/src/texture.h", "#include \"korvex.h\"\n");
        // Found beside the including file as korvex/src/texture.h, which is the same module as
        // texture.cpp, so no edge is recorded.
        Write("korvex/src/texture.cpp", "#include \"texture.h\"\n");
        Write("core/game_state.h", "#include \"korvex.h\"\n");
        Write("battlefield/trench_grid.cpp", "#include \"core/game_state.h\"\n");
        // No trench_grid.h is written: a game include is ranked by its leading folder without
        // looking for the file. The angle-bracket line is skipped, since only quoted includes are
        // read.
        Write("panel/shop.cpp", "#include \"battlefield/trench_grid.h\"\n#include <vector>\n");
        Write("shell/startup.cpp", "#include \"panel/shop.h\"\n#include \"core/game_state.h\"\n");
    }
    void TearDown() override { fs::remove_all(root); }
    // Replaces a file that is already there, which lets a test override one from SetUp. The
    // temporary stream closes at the end of the statement, so the text can be read by the next
    // Faults call.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root / file) << text;
    }
    std::vector<std::string> Faults() { return LayerFaults(root.string()); }
    fs::path root;
};

TEST_F(SmallTree, DownwardIncludesAreNoFault) {
    EXPECT_TRUE(Faults().empty()) << Joined(Faults());
}

struct FaultCase {
    const char* name;
    const char* file;
    const char* text;
    // Compared as a whole line, so it has to follow the wording in LayerFaults exactly.
    const char* fault;  // the fault line expected
};

const FaultCase FaultCases[] = {
    {"GridReachingUpIntoThePanel", "battlefield/trench_grid.cpp",
     "#include \"panel/shop.h\"\n",
     "battlefield/trench_grid.cpp includes panel/shop.h: battlefield sits below panel"},
    {"SharedStateReachingUpIntoTheShell", "core/game_state.cpp",
     "  #  include \"shell/startup.h\"  // spaced\n",
     "core/game_state.cpp includes shell/startup.h: core sits below shell"},
    {"EngineReachingIntoTheGame", "korvex/src/gui.cpp", "#include \"core/game_state.h\"\n",
     "korvex/src/gui.cpp includes core/game_state.h: korvex sits below core"},
    {"IncludeWithoutItsFolder", "panel/skills.cpp", "#include \"shop.h\"\n",
     "panel/skills.cpp includes \"shop.h\", which names no layer's folder"},
    {"IncludeOfATestHelper", "shell/frame.cpp", "#include \"tests/game/support/game_fixture.h\"\n",
     "shell/frame.cpp includes \"tests/game/support/game_fixture.h\", which names no layer's folder"},
};

// GoogleTest finds this by overload and prints the case's name instead of the struct's raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class LayerFaultTest : public SmallTree, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LayerFaultTest, IsNamed) {
    const FaultCase& c = GetParam();
    Write(c.file, c.text);
    const auto faults = Faults();
    // An include reaching up also closes a circle with the include coming down.
    EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end()) << Joined(faults);
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LayerFaultTest, ::testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallTree, ACircleWithinOneLayerIsNamed) {
    Write("panel/shop.h", "#include \"panel/money.h\"\n");
    // The include of its own header adds no edge; the one of panel/skills.h carries the circle.
    Write("panel/money.cpp", "#include \"panel/money.h\"\n#include \"panel/skills.h\"\n");
    Write("panel/skills.h", "#include \"panel/shop.h\"\n");
    const auto faults = Faults();
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    // The walk starts modules in sorted order, so panel/money comes before panel/shop and
    // panel/skills and opens the circle.
    EXPECT_EQ(faults[0], "a circle of includes: panel/money -> panel/skills -> panel/shop -> panel/money");
}

// Without the merging of header and source, shop.cpp including shop.h would be an edge from
// panel/shop to itself, reported as a circle.
TEST_F(SmallTree, AHeaderAndItsSourceAreOneModuleNotACircle) {
    Write("panel/shop.h", "#include \"core/game_state.h\"\n");
    Write("panel/shop.cpp", "#include \"panel/shop.h\"\n#include \"battlefield/trench_grid.h\"\n");
    EXPECT_TRUE(Faults().empty()) << Joined(Faults());
}

TEST_F(SmallTree, AMissingLayerFolderIsAFault) {
    fs::remove_all(root / "battlefield");
    const auto faults = Faults();
    ASSERT_FALSE(faults.empty());
    // Only the beginning is compared, because the line ends in the temporary root. It comes first
    // because korvex and core, read earlier, give no fault, and circles are looked for after all
    // folders.
    EXPECT_EQ(faults[0].rfind("no folder battlefield", 0), 0u) << faults[0];
}

}  // namespace
