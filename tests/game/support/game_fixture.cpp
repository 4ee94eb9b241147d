// game_fixture.cpp: the run folder, the standard pack and the binding of the
// recording engine for the game tests.
#include "game_fixture.h"


#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/game_state.h"
#include "core/random.h"
#include "panel/briefing.h"
#include "shell/game_reset.h"
#include "shell/startup.h"
#include "tests/platform/test_platform.h"

namespace {

// ---- The run folder -----------------------------------------------------------

struct RunFolderState {
    std::string path;
    bool engineBound = false;
    long owner = testplatform::ProcessId();
    // Only the process that made the folder removes it: a death test's forked
    // child ends through std::exit too and must leave it to the parent.
    ~RunFolderState() {
        if (path.empty() || testplatform::ProcessId() != owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

RunFolderState& Folder() {
    static RunFolderState folder;
    return folder;
}

std::vector<std::string> StandardPack() {
    std::vector<std::string> entries;
    for (int n = 1; n <= FixturePackEntries; n++) entries.push_back(GameTest::PackEntry(n));
    return entries;
}

// The fixture's glyph page (pack entry 1) is 1 x 2 pixels: one glyph fits.
const std::string FontFileBytes = FontFile(1, 2);

// True when the engine variables lead to the recording engine this program
// links: a value set through rec:: comes back through the bound procedure.
bool BoundToRecordingEngine() {
    if (!EngineLibrary || !eng::engine_output || FirstMissingCalledProcedure() != nullptr)
        return false;
    rec::SetFramesPerSecond(4321);
    bool ours = eng::engine_output(KVX_OUTPUT_FPS) == 4321;
    rec::SetFramesPerSecond(60);
    return ours;
}

}  // namespace

std::string FontFile(int glyphRight, int glyphBottom) {
    auto put = [](std::string& bytes, uint32_t value, int count) {
        for (int i = 0; i < count; i++) bytes += char(value >> (8 * i) & 0xFF);
    };
    std::string font = "KVXF";
    put(font, 1, 2);   // version
    put(font, 1, 2);   // one page
    put(font, 14, 2);  // line height
    put(font, 11, 2);  // base line
    put(font, 1, 4);   // one glyph
    put(font, 0, 4);   // the page's image: empty, the pack's entry 1 replaces it
    put(font, 'A', 4);
    put(font, 0, 2);                   // page 0
    put(font, 0, 2), put(font, 0, 2);  // x, y
    put(font, uint32_t(glyphRight), 2), put(font, uint32_t(glyphBottom), 2);
    put(font, 0, 2), put(font, 0, 2), put(font, uint32_t(glyphRight), 2);  // offsets, advance
    return font;
}

void GameTest::SetUp() {
    auto& f = Folder();
    if (f.path.empty()) {
        f.path = testplatform::MakeTempFolder("valdrin-game-");
        ASSERT_FALSE(f.path.empty()) << "cannot make a run folder";
        std::filesystem::create_directories(f.path + "/data");
    }
    std::error_code entered;
    std::filesystem::current_path(f.path, entered);
    ASSERT_FALSE(entered) << f.path;
    WritePack("data/data.pak", StandardPack());
    WriteFile("data/engine.pak", FontFileBytes);

    if (!f.engineBound) {
        ASSERT_TRUE(LoadEngine(RECORDING_ENGINE_PATH, false)) << RECORDING_ENGINE_PATH;
        f.engineBound = true;
    }
    // A test that bound another library (a partial engine, a missing one)
    // leaves the variables elsewhere: bind the recording engine again.
    if (!BoundToRecordingEngine()) {
        ASSERT_TRUE(LoadEngine(RECORDING_ENGINE_PATH, false)) << RECORDING_ENGINE_PATH;
        const char* missing = FirstMissingCalledProcedure();
        ASSERT_EQ(missing, nullptr) << "the recording engine lacks " << missing;
        ASSERT_TRUE(BoundToRecordingEngine());
    }

    rec::Reset();
    ResetAllGameState();
    RandomSeedFixed(12345);
}

void GameTest::LoadGame() {
    LoadResources();
    rec::ClearCalls();
}

void GameTest::StartPlay() {
    ASSERT_NE(Briefing().StartButton, nullptr) << "LoadGame first";
    rec::QueueEvent(Briefing().StartButton, KVX_EVENT_CLICK);
    eng::gui_Calc();
}

void GameTest::Click(kvx_widget* widget) {
    rec::QueueEvent(widget, KVX_EVENT_CLICK);
    eng::gui_Calc();
}

void GameTest::PointAt(kvx_widget* widget) {
    rec::QueueEvent(widget, KVX_EVENT_OVER);
    eng::gui_Calc();
}

int GameTest::EntryTexture(int n) {
    uint64_t hash = EntryHash(n);
    for (int id = 1; id <= rec::TextureCount(); id++)
        if (rec::Texture(id).dataHash == hash) return id;
    return 0;
}

uint64_t GameTest::EntryHash(int n) {
    std::string bytes = PackEntry(n);
    return rec::HashBytes(bytes.data(), uint32_t(bytes.size()));
}

std::string GameTest::PackEntry(int n) {
    // Distinct sizes and colours, so every entry's bytes differ.
    uint32_t colour = uint32_t(n * 37 % 256) << 24 | uint32_t(255 - n) << 16 |
                      uint32_t(n * 5 % 256) << 8 | 0xFF;
    return TinyPng(n, 1 + n % 4, colour);
}

std::string GameTest::RunFolder() { return Folder().path; }

void GameTest::WritePack(const std::string& path, const std::vector<std::string>& entries) {
    WriteFile(path, PackOf(entries));
}

void GameTest::WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(file.good()) << "cannot write " << path;
}
