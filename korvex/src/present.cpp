// present.cpp: the letterbox (where the logical screen lies in a window of
// any size) and the presenting of each frame: the engine's finished picture
// handed to the window as one texture, scaled once.
#include "present.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "engine_internal.h"

namespace kvx {
namespace {

// The one texture the window is handed each frame, made for its renderer.
struct PresentState {
    SDL_Renderer* owner = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool failed = false;  // logged once per renderer
    bool locked = false;  // the frame is being drawn into texture
    bool direct = false;  // the frame is being drawn into the window's own pixels
};

PresentState& State() {
    static PresentState state;
    return state;
}

SDL_Texture* PictureTexture(SDL_Renderer* r, int width, int height) {
    auto& g = State();
    if (g.owner != r) {
        // Another renderer: the old one took its textures with it, or is not ours.
        g = PresentState{};
        g.owner = r;
    }
    if (g.texture != nullptr && (g.width != width || g.height != height) && !g.locked) {
        SDL_DestroyTexture(g.texture);
        g.texture = nullptr;
    }
    if (g.texture == nullptr && !g.failed) {
        // The picture's own layout with its alpha ignored: on the software
        // renderer the copy into the window is a plain copy of the rows.
        g.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
        if (g.texture == nullptr) {
            Log("the picture of %d x %d pixels cannot be shown: %s", width, height,
                SDL_GetError());
            g.failed = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_NONE);
        g.width = width;
        g.height = height;
    }
    return g.texture;
}

// The window's own pixels where the frame can be drawn straight into them:
// SDL's software renderer draws into the window's surface too, and when that
// surface has the picture's size and layout, drawing the picture there saves
// the one copy of it a frame. Null where this does not hold.
SDL_Surface* DirectSurface(SDL_Renderer* r, int width, int height) {
    SDL_RendererInfo info;
    SDL_Window* window = SDL_RenderGetWindow(r);
    if (window == nullptr || SDL_GetRendererInfo(r, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->w != width || surface->h != height ||
        SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4 ||
        surface->format->Rmask != 0x00FF0000 || surface->format->Gmask != 0x0000FF00 ||
        surface->format->Bmask != 0x000000FF) {
        return nullptr;
    }
    return surface;
}

}  // namespace

Letterbox FitPicture(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight) {
    Letterbox box;
    if (outputWidth <= 0 || outputHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) {
        return box;
    }
    box.scale = std::min(static_cast<float>(outputWidth) / logicalWidth,
                         static_cast<float>(outputHeight) / logicalHeight);
    box.offsetX = (outputWidth - logicalWidth * box.scale) / 2;
    box.offsetY = (outputHeight - logicalHeight * box.scale) / 2;
    return box;
}

bool WindowToLogical(const Letterbox& box, float windowX, float windowY, int logicalWidth,
                     int logicalHeight, float* logicalX, float* logicalY) {
    if (box.scale <= 0) return false;
    const float x = (windowX - box.offsetX) / box.scale;
    const float y = (windowY - box.offsetY) / box.scale;
    if (x < 0 || y < 0 || x >= logicalWidth || y >= logicalHeight) return false;
    *logicalX = x;
    *logicalY = y;
    return true;
}

void BeginPicture() {
    auto& g = State();
    ResizeCanvas(ScreenWidth(), ScreenHeight());
    const Canvas& canvas = TheCanvas();
    if (SDL_Renderer* r = Renderer()) {
        if (SDL_Surface* surface = DirectSurface(r, canvas.width, canvas.height)) {
            DrawInto(static_cast<uint32_t*>(surface->pixels), surface->pitch / 4);
            g.direct = true;
            BeginCanvasFrame();
            return;
        }
        // Else the frame is drawn straight into the texture's memory where
        // the renderer allows it, so nothing is copied before it is scaled.
        SDL_Texture* texture = PictureTexture(r, canvas.width, canvas.height);
        void* pixels = nullptr;
        int pitch = 0;
        if (texture != nullptr && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            DrawInto(static_cast<uint32_t*>(pixels), pitch / 4);
            g.locked = true;
        }
    }
    BeginCanvasFrame();
}

void PresentPicture() {
    auto& g = State();
    EndCanvasFrame();
    SDL_Renderer* r = Renderer();
    if (g.direct) {
        g.direct = false;
        DrawIntoOwn();
        if (r != nullptr) SDL_RenderPresent(r);
        return;
    }
    const Canvas& canvas = TheCanvas();
    SDL_Texture* texture = r != nullptr ? PictureTexture(r, canvas.width, canvas.height) : nullptr;
    if (g.locked) {
        if (texture != nullptr) SDL_UnlockTexture(texture);
        g.locked = false;
        DrawIntoOwn();
    } else if (texture != nullptr) {
        SDL_UpdateTexture(texture, nullptr, canvas.pixels, canvas.stride * 4);
    }
    if (texture == nullptr) return;

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const Letterbox box = FitPicture(w, h, canvas.width, canvas.height);
    const SDL_Rect picture{static_cast<int>(std::lround(box.offsetX)),
                           static_cast<int>(std::lround(box.offsetY)),
                           static_cast<int>(std::lround(canvas.width * box.scale)),
                           static_cast<int>(std::lround(canvas.height * box.scale))};
    // A whole-numbered scale keeps every pixel sharp; any other is smoothed,
    // so that no row or column of the picture is dropped or doubled.
    const bool whole = box.scale == std::floor(box.scale);
    SDL_SetTextureScaleMode(texture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetScale(r, 1, 1);
    if (picture.x > 0 || picture.y > 0 || picture.w < w || picture.h < h) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);  // the bars
    }
    SDL_RenderCopy(r, texture, nullptr, &picture);
    SDL_RenderPresent(r);
}

void ReleaseDeviceTextures() {
    auto& g = State();
    if (g.locked || g.direct) DrawIntoOwn();
    if (g.texture != nullptr && g.owner == Renderer() && g.owner != nullptr) {
        SDL_DestroyTexture(g.texture);
    }
    g = PresentState{};
}

}  // namespace kvx
