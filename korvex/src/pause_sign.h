// pause_sign.h: the sign over the picture while the game is paused. Owned by
// pause_sign.cpp, drawn by the frame in core.cpp.
#pragma once

namespace kvx {

// Where the sign's letters lie on the logical screen, for tests: the top left
// corner of the first letter and the size of one block of a letter.
struct PauseSignLayout {
    int x = 0, y = 0;
    int block = 0;
};
PauseSignLayout PauseSignAt(int screenWidth, int screenHeight);

// Darkens the frame just drawn and writes "PAUSED" across its middle in
// white block letters, through the engine's own draw procedures.
void DrawPauseSign();

// 0x000000 veil alpha over the frame while paused.
inline constexpr int PauseVeilAlpha = 112;

}  // namespace kvx
