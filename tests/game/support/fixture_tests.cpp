// fixture_tests.cpp: the game-test fixture itself: its run folder and pack, the
// binding of the recording engine, and its helpers.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/game_state.h"
#include "core/random.h"
#include "game_fixture.h"
#include "panel/briefing.h"

namespace {

// The entries of a pack file, with a failure when the pack ends inside an entry.
std::vector<std::string> ReadPack(const std::string& bytes) {
    std::string fault;
    std::vector<std::string> entries = EntriesOf(bytes, &fault);
    // ASSERT can be used only in functions that return nothing, so a fault is reported here and
    // the entries read so far still go back to the caller.
    EXPECT_EQ(fault, "");
    return entries;
}

std::string ReadFile(const std::string& path) { return ReadWholeFile(path); }

using FixtureTest = GameTest;

TEST_F(FixtureTest, RunFolderHoldsTheStandardPackAndAFontFile) {
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(RunFolder()));
    std::vector<std::string> entries = ReadPack(ReadFile("data/data.pak"));
    ASSERT_EQ(entries.size(), size_t(FixturePackEntries));
    // Textures are traced to their entries by hash, so two entries with the same hash could not be
    // told apart; a set smaller than the pack reveals that.
    std::set<uint64_t> hashes;
    for (int n = 1; n <= FixturePackEntries; n++) {
        // Entries are numbered from 1 and the vector from 0.
        const std::string& e = entries[size_t(n) - 1];
        EXPECT_EQ(e, PackEntry(n));
        EXPECT_EQ(rec::HashBytes(e.data(), uint32_t(e.size())), EntryHash(n));
        hashes.insert(EntryHash(n));
    }
    EXPECT_EQ(hashes.size(), size_t(FixturePackEntries)) << "entries must differ";
    EXPECT_FALSE(ReadFile("data/engine.pak").empty());
}

TEST_F(FixtureTest, EntriesArePngsOfDistinctSizes) {
    std::set<std::pair<int, int>> sizes;
    for (int n = 1; n <= FixturePackEntries; n++) {
        std::string bytes = PackEntry(n);
        // The memory record only points into bytes, which must therefore stay alive and unchanged
        // until the load is done.
        kvx_memory mem = {reinterpret_cast<uint8_t*>(bytes.data()), uint32_t(bytes.size()), 0};
        kvx_texture* texture = eng::tex_LoadFromMemory(&mem, "png", 0xFF00FF, 1074);
        rec::TextureInfo info = rec::Texture(rec::TextureId(texture));
        // The width alone makes the sizes distinct; entry 5, for example, is 5 x 2, as 1 + 5 % 4
        // is 2.
        EXPECT_EQ(info.width, n);
        EXPECT_EQ(info.height, 1 + n % 4);
        sizes.insert({info.width, info.height});
    }
    EXPECT_EQ(sizes.size(), size_t(FixturePackEntries));
}

TEST_F(FixtureTest, WritePackWritesLengthPrefixedEntries) {
    WritePack("data/data.pak", {"", "xyz", ""});
    // Each length takes four bytes, lowest first, so the file has 4 + 4 + 3 + 4 = 15 bytes. The
    // length is given to std::string because the text would otherwise end at its first zero byte.
    EXPECT_EQ(ReadFile("data/data.pak"), std::string("\0\0\0\0\3\0\0\0xyz\0\0\0\0", 15));
}

// Whatever a test did to the run folder, the next test's set-up (run here a
// second time, in the same process) gives it back whole.
TEST_F(FixtureTest, EveryTestStartsWithTheStandardRunFolder) {
    WritePack("data/data.pak", {"", "xyz", ""});
    WriteFile("data/engine.pak", "");
    // The working folder belongs to the whole process. Set-up writes its files by relative paths,
    // so it must return to the run folder before it writes them.
    ASSERT_EQ(chdir("data"), 0);
    SetUp();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(RunFolder()));
    const std::vector<std::string> entries = ReadPack(ReadFile("data/data.pak"));
    ASSERT_EQ(entries.size(), size_t(FixturePackEntries));
    for (int n = 1; n <= FixturePackEntries; n++) EXPECT_EQ(entries[size_t(n) - 1], PackEntry(n)) << n;
    EXPECT_FALSE(ReadFile("data/engine.pak").empty());
}

TEST_F(FixtureTest, GameCallsReachTheRecordingEngine) {
    EXPECT_NE(EngineLibrary, nullptr);
    EXPECT_EQ(FirstMissingCalledProcedure(), nullptr);
    EXPECT_TRUE(rec::Calls().empty());
    eng::log_Add("hello", 0);
    ASSERT_EQ(rec::Calls().size(), 1u);
    EXPECT_EQ(rec::Calls()[0].text, "hello");
}

// A test that binds another library, or none, leaves the next test (its
// set-up run here a second time) bound to the recording engine.
TEST_F(FixtureTest, EveryTestStartsBoundToTheRecordingEngine) {
    std::vector<std::string> others = {"data/no_such_engine.dll"};
#ifdef PARTIAL_ENGINE_PATH
    others.push_back(PARTIAL_ENGINE_PATH);
#endif
    for (const std::string& other : others) {
        SCOPED_TRACE(other);
        const bool loaded = LoadEngine(other.c_str(), false);
        // Only the file that does not exist may fail to load. A partial engine does load, and
        // shows itself by a called procedure that is missing.
        EXPECT_EQ(loaded, other != "data/no_such_engine.dll");
        if (loaded) {
            EXPECT_NE(FirstMissingCalledProcedure(), nullptr);
        } else {
            EXPECT_EQ(EngineLibrary, nullptr);
        }
        SetUp();
        EXPECT_NE(EngineLibrary, nullptr);
        EXPECT_EQ(FirstMissingCalledProcedure(), nullptr);
        // The value is set in the recorder and read back through the game's own procedure
        // variable, which agrees only when both lead to the same library. 77 differs from the 60
        // that set-up's own check leaves behind.
        rec::SetFramesPerSecond(77);
        EXPECT_EQ(eng::engine_output(KVX_OUTPUT_FPS), 77);
    }
}

TEST_F(FixtureTest, StartsFromTheGamesStartValuesAndTheFixedSeed) {
    // Values in braces are evaluated from left to right, so the array holds the first three draws
    // after set-up in their order.
    const int32_t first[3] = {RandomBelow(1000), RandomBelow(1000), RandomBelow(1000)};
    // Loading creates widgets and textures, so the zero counts after the second set-up show that
    // they were really dropped.
    LoadGame();
    Game().Money = 5;
    Game().GamePhase = PhaseGameOver;
    SetUp();
    EXPECT_EQ(Game().Money, 1000);
    EXPECT_EQ(Game().GamePhase, PhaseBriefing);
    EXPECT_EQ(rec::WidgetCount(), 0);
    EXPECT_EQ(rec::TextureCount(), 0);
    for (int32_t expected : first) EXPECT_EQ(RandomBelow(1000), expected);
}

TEST_F(FixtureTest, LoadGameMakesTexturesFromPackEntriesAndForgetsItsCalls) {
    EXPECT_EQ(EntryTexture(22), 0);
    LoadGame();
    EXPECT_TRUE(rec::Calls().empty());
    int title = EntryTexture(22);
    ASSERT_NE(title, 0);
    EXPECT_EQ(title, rec::TextureId(Game().TitleBarTexture));
    EXPECT_EQ(EntryTexture(9), 0);  // an entry the game never loads
}

// An event procedure is a plain function with no data of its own, so the codes are collected in a
// shared variable, and the test empties it before use.
std::vector<int32_t> codes;
void NoteCode(kvx_widget*, int32_t code) { codes.push_back(code); }

TEST_F(FixtureTest, ClickAndPointAtDeliverThroughGuiCalc) {
    codes.clear();
    kvx_widget* w = eng::gui_AddImage(nullptr, 0, 0, 10, 10, 255, 1, 1, NoteCode);
    Click(w);
    PointAt(w);
    EXPECT_EQ(codes, (std::vector<int32_t>{KVX_EVENT_CLICK, KVX_EVENT_OVER}));
    // One update for each helper: both queue a single event and run gui_Calc at once, so the click
    // is delivered before the pointer event is queued.
    EXPECT_EQ(rec::CallsNamed("gui_Calc").size(), 2u);
}

TEST_F(FixtureTest, StartPlayLeavesTheBriefing) {
    // StartPlay clicks the briefing's start button, which exists only once the game is loaded.
    LoadGame();
    StartPlay();
    EXPECT_EQ(Game().GamePhase, PhasePlaying);
}

}  // namespace
