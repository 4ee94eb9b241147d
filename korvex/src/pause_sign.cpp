// pause_sign.cpp: "PAUSED" over the picture while the game stands still, in
// block letters of the engine's own, so that the sign needs no font of the
// game's.
#include "pause_sign.h"

#include <cstdint>

#include "engine_internal.h"
#include "korvex.h"

namespace kvx {
namespace {

constexpr int LetterColumns = 5;
constexpr int LetterRows = 7;
constexpr int LetterGap = 1;  // blocks between two letters
constexpr int Block = 8;      // logical pixels a side, on a 1024 x 768 screen

// Each row of a letter, its leftmost block in the highest of five bits.
constexpr uint8_t Letters[][LetterRows] = {
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000},  // P
    {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001},  // A
    {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110},  // U
    {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110},  // S
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111},  // E
    {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110},  // D
};
constexpr int LetterCount = sizeof Letters / sizeof Letters[0];
constexpr int SignBlocks = LetterCount * LetterColumns + (LetterCount - 1) * LetterGap;

}  // namespace

PauseSignLayout PauseSignAt(int screenWidth, int screenHeight) {
    // The sign keeps its size on the logical screen the game asked for,
    // scaled down only where that screen is too narrow for it.
    int block = Block;
    while (block > 1 && block * (SignBlocks + 2) > screenWidth) --block;
    PauseSignLayout at;
    at.block = block;
    at.x = (screenWidth - block * SignBlocks) / 2;
    at.y = (screenHeight - block * LetterRows) / 2;
    return at;
}

void DrawPauseSign() {
    const int w = ScreenWidth(), h = ScreenHeight();
    prim_Rect(0, 0, static_cast<float>(w), static_cast<float>(h), 0x000000, PauseVeilAlpha,
              KVX_RECT_FILL);
    const PauseSignLayout at = PauseSignAt(w, h);
    for (int letter = 0; letter < LetterCount; ++letter) {
        const int left = at.x + letter * (LetterColumns + LetterGap) * at.block;
        for (int row = 0; row < LetterRows; ++row) {
            for (int column = 0; column < LetterColumns; ++column) {
                if ((Letters[letter][row] >> (LetterColumns - 1 - column) & 1) == 0) continue;
                prim_Rect(static_cast<float>(left + column * at.block),
                          static_cast<float>(at.y + row * at.block),
                          static_cast<float>(at.block), static_cast<float>(at.block), 0xFFFFFF,
                          255, KVX_RECT_FILL);
            }
        }
    }
}

}  // namespace kvx
