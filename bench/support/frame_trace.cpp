// frame_trace.cpp: the trace of one engine frame and its replay as plain SDL
// calls. The replay takes everything from the trace and from the engine's
// own textures (their decoded pictures and filtering), so an engine change
// needs no change here.
#include "frame_trace.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "draw.h"
#include "engine_internal.h"
#include "texture.h"

namespace {

// The cache behind PlainTexture: one plain texture per engine texture, keyed by its address and
// valid only on the renderer in owner. A null value marks a picture that was empty or could not be
// made.
struct PlainState {
    std::map<const kvx_texture*, SDL_Texture*> textures;
    SDL_Renderer* owner = nullptr;
};

PlainState& State() {
    static PlainState state;
    return state;
}

// The area of a target inside the screen, in pixels.
double ScreenArea(const SDL_FRect& r) {
    // Clips the target to the screen: x = -10 with a width of 30 counts as 20 wide. A target
    // wholly outside gives 0, since the test stops two negative sides from multiplying into a
    // positive area.
    const double x0 = std::max<double>(r.x, 0), y0 = std::max<double>(r.y, 0);
    const double x1 = std::min<double>(r.x + r.w, kvx::ScreenWidth());
    const double y1 = std::min<double>(r.y + r.h, kvx::ScreenHeight());
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
}

// The trace hook's callback; user is the TracedFrame that TraceFrame passed in. A 512 x 384 target
// inside a 1024 x 768 screen adds a share of 0.25.
void Record(const kvx::DrawCommand& command, void* user) {
    auto& frame = *static_cast<TracedFrame*>(user);
    frame.draws.push_back(command);
    const double share = ScreenArea(command.target) / (kvx::ScreenWidth() * kvx::ScreenHeight());
    bool opaque = command.alpha >= 255;
    if (command.texture == nullptr) {
        ++frame.fills;
    } else {
        ++frame.pictures;
        if (command.angle != 0 || command.mirror) ++frame.turned;
        // Only quarter turns keep a picture in the copied share: 180 leaves a remainder of 0,
        // while 45 leaves 45 and counts as blended.
        opaque = opaque && command.texture->opaque && command.colour == 0xFFFFFF &&
                 std::fmod(command.angle, 90.0f) == 0;
    }
    (opaque ? frame.copiedFrames : frame.blendedFrames) += share;
}

// The plain SDL texture of an engine texture: the same picture and size, and
// the same filtering.
SDL_Texture* PlainTexture(const kvx_texture* texture) {
    auto& s = State();
    SDL_Renderer* renderer = kvx::Renderer();
    if (s.owner != renderer) {
        ReleasePlainTextures();
        // Set after the release, which resets owner to null.
        s.owner = renderer;
    }
    auto found = s.textures.find(texture);
    if (found != s.textures.end()) return found->second;
    SDL_Texture* made = nullptr;
    const kvx::Image& image = texture->image;
    if (renderer != nullptr && image.width > 0) {
        made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC,
                                 image.width, image.height);
        if (made != nullptr) {
            // The pitch is in bytes, four per pixel: a picture 100 wide has rows of 400.
            SDL_UpdateTexture(made, nullptr, image.pixels.data(), image.width * 4);
            SDL_SetTextureScaleMode(made,
                                    texture->linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
    }
    // A null is stored too, so a failed picture is not tried again on each draw.
    s.textures[texture] = made;
    return made;
}

}  // namespace

TracedFrame TraceFrame() {
    TracedFrame frame;
    kvx::SetDrawTrace(Record, &frame);
    kvx::RenderFrame();
    // The hook holds the address of the local frame, so it is removed before the function returns.
    kvx::SetDrawTrace(nullptr, nullptr);
    return frame;
}

void ReplayFrame(const TracedFrame& frame, PlainBlend blend) {
    SDL_Renderer* r = kvx::Renderer();
    if (r == nullptr) return;
    // An earlier replay leaves its scale set, and SDL multiplies a viewport by the current scale.
    // The picture's rectangle below is in output pixels, so it has to be set at scale 1, before
    // box.scale.
    SDL_RenderSetScale(r, 1, 1);
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const kvx::Letterbox box = kvx::FitPicture(w, h, kvx::ScreenWidth(), kvx::ScreenHeight());
    const SDL_Rect picture{static_cast<int>(std::lround(box.offsetX)),
                           static_cast<int>(std::lround(box.offsetY)),
                           static_cast<int>(std::lround(kvx::ScreenWidth() * box.scale)),
                           static_cast<int>(std::lround(kvx::ScreenHeight() * box.scale))};
    SDL_RenderSetViewport(r, &picture);
    SDL_RenderSetScale(r, box.scale, box.scale);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (const kvx::DrawCommand& d : frame.draws) {
        // The colour is packed as 0xRRGGBB and each cast keeps the low byte: 0x336699 gives 0x33,
        // 0x66 and 0x99.
        const auto red = static_cast<Uint8>(d.colour >> 16), green = static_cast<Uint8>(d.colour >> 8),
                   blue = static_cast<Uint8>(d.colour);
        // Without the clamp, an alpha of 300 would wrap to 44.
        const auto alpha = static_cast<Uint8>(std::clamp(d.alpha, 0, 255));
        if (d.texture == nullptr) {
            SDL_SetRenderDrawColor(r, red, green, blue, alpha);
            SDL_RenderFillRectF(r, &d.target);
            continue;
        }
        SDL_Texture* texture = PlainTexture(d.texture);
        if (texture == nullptr) continue;
        const bool opaque = d.texture->opaque && alpha == 255 && d.colour == 0xFFFFFF;
        // Tint, alpha and blend mode stay on the cached texture, which many draws share, so each
        // draw sets them all again.
        SDL_SetTextureColorMod(texture, red, green, blue);
        SDL_SetTextureAlphaMod(texture, alpha);
        SDL_SetTextureBlendMode(texture, blend == PlainBlend::CopyOpaque && opaque
                                             ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND);
        if (d.angle == 0 && !d.mirror) {
            SDL_RenderCopyF(r, texture, &d.source, &d.target);
        } else {
            // The null centre turns the picture about the middle of its target.
            SDL_RenderCopyExF(r, texture, &d.source, &d.target, d.angle, nullptr,
                              d.mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
    }
}

void ReleasePlainTextures() {
    auto& s = State();
    for (auto& [texture, plain] : s.textures) {
        if (plain != nullptr && s.owner != nullptr) SDL_DestroyTexture(plain);
    }
    // Emptying the map makes a second call harmless and lets PlainTexture build afresh.
    s.textures.clear();
    s.owner = nullptr;
}
