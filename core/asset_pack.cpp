// asset_pack.cpp: textures from the game's pack file and the game's font.
// The pack is a plain run of entries, each a 4-byte little-endian length and
// that many bytes of PNG; there is no index, so entry n is found by walking the
// lengths from the start. Every load reads the whole pack afresh: it happens 42
// times, once, before the first frame (the engine keeps the bytes of an
// unchanged file once, so this costs one copy of the pack, not 42).
#include "core/asset_pack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/data_file.h"
#include "core/engine/binding.h"
#include "core/fatal.h"
#include "core/game_state.h"

namespace {

constexpr uint32_t PackTransparentColour = 0xFF00FF;
constexpr uint32_t PackTextureFlags = 1074;  // clamp, linear, keep data, colour key

[[noreturn]] void PackFault(int32_t n, const std::string& what) {
    std::string text = "Cannot load entry " + std::to_string(n) + " of the picture pack " +
                       PackPath + ": " + what + ".";
    FatalError(text.c_str());
}

// Reads the length in front of entry `entry`, checking that the 4 bytes are
// there and that the image it announces fits in what is left of the pack (and
// so in the signed offset of the seek over it).
uint32_t ReadEntryLength(kvx_memory& pack, int32_t n, int32_t entry) {
    if (pack.Position == pack.Size) {
        PackFault(n, "the pack ends after entry " + std::to_string(entry - 1));
    }
    uint8_t bytes[4] = {};
    if (eng::mem_Read(&pack, bytes, 4) != 4) {
        PackFault(n, "the pack is damaged: the length of entry " + std::to_string(entry) +
                         " is cut off");
    }
    uint32_t length = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                      uint32_t(bytes[3]) << 24;
    if (length > pack.Size - pack.Position || length > uint32_t(INT32_MAX)) {
        PackFault(n, "the pack is damaged: entry " + std::to_string(entry) + " claims " +
                         std::to_string(length) + " bytes, but only " +
                         std::to_string(pack.Size - pack.Position) + " are left");
    }
    return length;
}

uint32_t LittleEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// The width and height in a PNG's header; false when the bytes do not start
// like a PNG.
bool PngSize(const uint8_t* data, uint32_t size, uint32_t& width, uint32_t& height) {
    static const uint8_t Start[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!data || size < 24 || std::memcmp(data, Start, sizeof Start) != 0) return false;
    width = BigEndian32(data + 16);
    height = BigEndian32(data + 20);
    return true;
}

// The smallest glyph page that holds every glyph box of page 0 in a font file
// (the format is in korvex.h); false when the file does not follow it.
bool GlyphPageNeeds(const kvx_memory& file, uint32_t& width, uint32_t& height) {
    const uint8_t* data = file.Memory;
    const size_t size = file.Size;
    if (!data || size < 16 || std::memcmp(data, KVX_FONT_MAGIC, 4) != 0) return false;
    const uint32_t pages = LittleEndian(data + 6, 2);
    const uint32_t glyphs = LittleEndian(data + 12, 4);
    size_t at = 16;
    for (uint32_t page = 0; page < pages; ++page) {
        if (size - at < 4) return false;
        const uint32_t length = LittleEndian(data + at, 4);
        at += 4;
        if (length > size - at) return false;
        at += length;
    }
    constexpr size_t GlyphRecord = 20;
    if (glyphs == 0 || glyphs > (size - at) / GlyphRecord) return false;
    width = height = 0;
    for (uint32_t glyph = 0; glyph < glyphs; ++glyph) {
        const uint8_t* record = data + at + glyph * GlyphRecord;
        if (LittleEndian(record + 4, 2) != 0) continue;
        width = std::max(width, LittleEndian(record + 6, 2) + LittleEndian(record + 10, 2));
        height = std::max(height, LittleEndian(record + 8, 2) + LittleEndian(record + 12, 2));
    }
    return true;
}

// Entry n as a texture; its image's width and height in the two last.
kvx_texture* LoadPackEntry(int32_t n, uint32_t& width, uint32_t& height) {
    if (n < 1) PackFault(n, "entries are numbered from 1");
    kvx_memory pack = {};
    eng::mem_LoadFromFile(&pack, PackPath);
    if (pack.Size == 0) PackFault(n, DataFileProblem(PackPath));

    for (int32_t entry = 1; entry < n; ++entry) {
        uint32_t length = ReadEntryLength(pack, n, entry);
        eng::mem_Seek(&pack, int32_t(length), 2);
    }
    uint32_t length = ReadEntryLength(pack, n, n);

    kvx_memory image = {};
    image.Size = length;
    image.Position = 0;
    eng::mem_Get(reinterpret_cast<void**>(&image.Memory), length);
    if (!image.Memory && length > 0) PackFault(n, "there is no memory for its image");
    eng::mem_Read(&pack, image.Memory, length);

    kvx_texture* texture =
        eng::tex_LoadFromMemory(&image, "png", PackTransparentColour, PackTextureFlags);
    if (!texture) PackFault(n, "the engine could not make a picture of it");
    if (!PngSize(image.Memory, length, width, height)) width = height = 0;
    return texture;
}

}  // namespace

kvx_texture* LoadPackTexture(int32_t n) {
    uint32_t width, height;
    return LoadPackEntry(n, width, height);
}

kvx_texture* LoadPackFrames(int32_t n, int32_t width, int32_t height) {
    kvx_texture* texture = LoadPackTexture(n);
    eng::tex_SetFrameSize(&texture, width, height);
    return texture;
}

void LoadMainFont() {
    auto& g = Game();
    const std::string path = std::string(g.DataPath) + FontFileName;
    kvx_memory file = {};
    eng::mem_LoadFromFile(&file, path.c_str());
    if (file.Size == 0) {
        FatalError(("Cannot load the font " + path + ": " + DataFileProblem(path.c_str()) + ".")
                       .c_str());
    }
    g.MainFont = eng::font_LoadFromMemory(&file);
    uint32_t needWidth = 0, needHeight = 0;
    if (!g.MainFont || g.MainFont->Count < 1 || !g.MainFont->Pages ||
        !GlyphPageNeeds(file, needWidth, needHeight)) {
        FatalError(("Cannot load the font " + path + ": it is not a valid font file.").c_str());
    }
    uint32_t width, height;
    g.FontPageTexture = LoadPackEntry(1, width, height);
    // A page too small for the glyph boxes would lose every text on screen.
    if (width < needWidth || height < needHeight) {
        FatalError(("Cannot load the font " + path + ": its glyph page, entry 1 of the picture pack " +
                    PackPath + ", is " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, but the font's glyphs need " + std::to_string(needWidth) + " x " +
                    std::to_string(needHeight) + ".")
                       .c_str());
    }
    // The glyph page the font file brought is replaced by the pack's.
    g.MainFont->Pages[0] = g.FontPageTexture;
}
