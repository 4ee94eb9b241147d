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

// ---- PNG writing: stored (uncompressed) deflate, enough for tiny images ----

uint32_t Crc32(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, uint32_t(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// zlib stream of stored blocks (at most 65535 bytes each).
std::string StoredZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    do {
        size_t length = std::min<size_t>(raw.size() - at, 65535);
        bool last = at + length == raw.size();
        out += char(last ? 1 : 0);
        out += char(length & 0xFF);
        out += char(length >> 8);
        out += char(~length & 0xFF);
        out += char((~length >> 8) & 0xFF);
        out += raw.substr(at, length);
        at += length;
    } while (at < raw.size());
    PutBigEndian(out, Adler32(raw));
    return out;
}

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

std::string TinyPng(int width, int height, uint32_t rgba) {
    std::string header;
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header, uint32_t(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    std::string pixel;
    PutBigEndian(pixel, rgba);
    std::string raw;
    for (int y = 0; y < height; y++) {
        raw += '\0';  // filter: none
        for (int x = 0; x < width; x++) raw += pixel;
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", "");
    return png;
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
    std::string bytes;
    for (const auto& entry : entries) {
        uint32_t length = uint32_t(entry.size());
        for (int shift = 0; shift < 32; shift += 8) bytes += char(length >> shift & 0xFF);
        bytes += entry;
    }
    WriteFile(path, bytes);
}

void GameTest::WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(file.good()) << "cannot write " << path;
}
