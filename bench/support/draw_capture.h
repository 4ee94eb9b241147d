// draw_capture.h: the draw calls of one frame, taken at the game's procedure
// variables while the engine draws them, and played back as plain SDL calls
// (SDL_RenderCopyF, SDL_RenderCopyExF, SDL_RenderFillRectF) on SDL textures of
// the same pictures and sizes: the baseline the engine's frame is measured
// against. Needs the real engine linked in (linked_engine.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// One plain SDL draw.
struct PlainDraw {
    enum Kind : uint8_t { Copy, CopyRotated, FillRect, OutlineRect };
    Kind kind = Copy;
    SDL_Texture* texture = nullptr;  // copies only
    SDL_Rect src{0, 0, 0, 0};
    SDL_FRect dst{0, 0, 0, 0};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color colour{255, 255, 255, 255};  // a copy's tint and alpha, a rectangle's colour
    bool opaque = false;  // a copy of a picture with no transparent pixel, at full alpha, untinted
};

struct PlainFrame {
    std::vector<PlainDraw> draws;
    // What the frame asked of the engine.
    int engineCalls = 0;  // draw procedure calls: sprites, rectangles, texts, gui_Draw
    int sprites = 0;      // sprites, the widgets' included
    int rotated = 0;      // of which rotated or mirrored
    int rects = 0;
    int texts = 0;        // texts, the check box captions included
    int glyphs = 0;       // glyphs drawn for them
};

// Keeps a copy of every texture (its PNG decoded again, its frame size), font
// (its glyph table) and widget the game makes and changes, so that a frame
// can be played back without the engine: binds the procedure variables that
// make and change them to wrappers that call through. Call after
// BindLinkedEngine and before LoadResources.
void MirrorLoads();

// Runs one whole engine frame (clear, the draw procedure, present) with the
// draw procedure variables bound to recorders that call through, and returns
// what it drew as plain draws. The plain textures are made on the engine's
// current renderer.
PlainFrame CaptureFrame();

// How the replay blends: every copy blended (SDL's plain way), or opaque
// copies made without blending, which SDL's software renderer turns into a
// plain copy of the pixels.
enum class PlainBlend { All, CopyOpaque };

// Clears the picture black and issues the draws on the engine's renderer, as
// one would with SDL alone; presenting is left to the caller.
void ReplayFrame(const PlainFrame& frame, PlainBlend blend = PlainBlend::All);

// Destroys the plain textures; before the renderer goes.
void ReleasePlainTextures();
