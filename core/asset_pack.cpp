// asset_pack.cpp: textures from the game's pack file and the game's font.
// The pack is a plain run of entries, each a 4-byte little-endian length and
// that many bytes of PNG; there is no index, so entry n is found by walking the
// lengths from the start. Every load reads the whole pack afresh: it happens 42
// times, once, before the first frame.
#include "core/asset_pack.h"

#include <cstdint>
#include <string>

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

}  // namespace

kvx_texture* LoadPackTexture(int32_t n) {
    if (n < 1) PackFault(n, "entries are numbered from 1");
    kvx_memory pack = {};
    eng::mem_LoadFromFile(&pack, PackPath);
    if (pack.Size == 0) PackFault(n, "the file is missing or empty");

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
    return texture;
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
        FatalError(("Cannot load the font " + path + ": the file is missing or empty.").c_str());
    }
    g.MainFont = eng::font_LoadFromMemory(&file);
    if (!g.MainFont || g.MainFont->Count < 1 || !g.MainFont->Pages) {
        FatalError(("Cannot load the font " + path + ": it is not a valid font file.").c_str());
    }
    g.FontPageTexture = LoadPackTexture(1);
    // The glyph page the font file brought is replaced by the pack's.
    g.MainFont->Pages[0] = g.FontPageTexture;
}
