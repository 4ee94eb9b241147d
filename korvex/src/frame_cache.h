// frame_cache.h: frames of textures made ready to put on the picture:
// stretched to the size drawn, mirrored, turned and tinted once, then kept
// for the following frames.
#pragma once

#include <cstddef>

#include "canvas.h"
#include "draw_command.h"

namespace kvx {

// What to put where for a picture command: pixmap's top left corner goes at
// x, y on the canvas. False when nothing is to be drawn.
struct Placed {
    Pixmap pixmap;
    int x = 0, y = 0;
};
bool PrepareFrame(const DrawCommand& command, Placed& placed);

// Forgets every frame kept ready (tests, and when the memory they hold passes
// the cap).
void ForgetPreparedFrames();
// How many frames are kept ready now (tests).
size_t PreparedFrameCount();

}  // namespace kvx
