// draw.cpp: the one draw point: every picture and rectangle of a frame
// passes here on its way into the engine's picture.
#include "draw.h"

#include <algorithm>

#include "canvas.h"
#include "frame_cache.h"
#include "texture.h"

namespace kvx {
namespace {

struct TraceState {
    DrawTrace trace = nullptr;
    void* user = nullptr;
};

TraceState& Trace() {
    static TraceState state;
    return state;
}

}  // namespace

// The trace sees the command before anything is drawn, so it is also told of pictures PrepareFrame
// then turns down. Without a texture the alpha goes to FillCanvas unchecked and must already be
// 1..255.
void Draw(const DrawCommand& command) {
    auto& t = Trace();
    if (t.trace != nullptr) t.trace(command, t.user);
    if (command.texture == nullptr) {
        // Whole pixels as SDL's software renderer takes them, at least one.
        const int w = static_cast<int>(command.target.w), h = static_cast<int>(command.target.h);
        // The casts cut toward zero: x 10.7 with width 0.4 fills one pixel column at 10.
        const SDL_Rect r{static_cast<int>(command.target.x), static_cast<int>(command.target.y),
                         w < 1 ? 1 : w, h < 1 ? 1 : h};
        FillCanvas(r, command.colour, command.alpha);
        return;
    }
    Placed placed;
    if (PrepareFrame(command, placed)) PutPixmap(placed.pixmap, placed.x, placed.y);
}

void DrawRegion(kvx_texture* texture, const SDL_Rect& src, const SDL_FRect& dst, int alpha,
                uint32_t colour) {
    if (texture == nullptr || alpha <= 0) return;
    DrawCommand command;
    command.texture = texture;
    command.source = src;
    command.target = dst;
    command.alpha = std::min(alpha, 255);
    // Only the low 24 bits are kept: 0xFF102030 becomes 0x102030.
    command.colour = colour & 0xFFFFFF;
    Draw(command);
}

void DrawSpriteFrame(kvx_texture* texture, int frame, const SDL_FRect& dst, float angle, int alpha,
                     bool mirror) {
    // Written as !(w > 0) so that a NaN size is turned away along with zero and negative ones.
    if (texture == nullptr || alpha <= 0 || !(dst.w > 0) || !(dst.h > 0)) return;
    DrawCommand command;
    command.texture = texture;
    // Frame 0 or below means the whole image; only positive numbers go to FrameRect.
    command.source = frame <= 0 ? SDL_Rect{0, 0, texture->image.width, texture->image.height}
                                : FrameRect(texture, frame, nullptr);
    command.target = dst;
    command.angle = angle;
    command.mirror = mirror;
    command.alpha = std::min(alpha, 255);
    Draw(command);
}

// Replaces the previous trace; null turns tracing off. The user pointer is kept as given, so it
// must stay valid while the trace is set.
void SetDrawTrace(DrawTrace trace, void* user) {
    auto& t = Trace();
    t.trace = trace;
    t.user = user;
}

}  // namespace kvx
