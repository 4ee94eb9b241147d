// frame_trace.h: one frame's draws as the engine's draw point saw them
// (its trace hook), and the same draws made again with plain SDL calls
// (SDL_RenderCopyF, SDL_RenderCopyExF, SDL_RenderFillRectF), one call per
// sprite, glyph or rectangle strip, on SDL textures of the same pictures: the
// baseline the engine's frame is measured against. Needs the real engine
// linked in (linked_engine.h).
#pragma once

#include <SDL.h>

#include <vector>

#include "draw_command.h"

struct TracedFrame {
    std::vector<kvx::DrawCommand> draws;
    int pictures = 0;  // sprites and glyphs
    int turned = 0;    // of which turned or mirrored
    int fills = 0;     // rectangles and outline strips
    // The frame's pixel work, in whole pictures (1024 x 768 each): what its
    // opaque draws cover and what its blended draws cover.
    double copiedFrames = 0;
    double blendedFrames = 0;
};

// Runs one whole engine frame (the draw procedure, the picture shown) with
// the trace hook recording every draw.
TracedFrame TraceFrame();

// How the replay blends: every copy blended (SDL's plain way), or opaque
// copies made without blending, which SDL's software renderer turns into a
// plain copy of the pixels.
enum class PlainBlend { All, CopyOpaque };

// Clears the renderer's output black and makes the draws on it, scaled and
// letterboxed as the engine shows its picture; presenting is left to the
// caller. The plain textures are made on the engine's current renderer.
void ReplayFrame(const TracedFrame& frame, PlainBlend blend = PlainBlend::All);

// Destroys the plain textures; before the renderer goes.
void ReleasePlainTextures();
