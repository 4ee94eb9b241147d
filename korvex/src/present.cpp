// present.cpp: the letterbox (where the logical screen lies in a window of
// any size) and the presenting of each frame.
#include "present.h"

#include <algorithm>
#include <cmath>

#include "engine_internal.h"

namespace kvx {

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
    SDL_Renderer* r = Renderer();
    if (r == nullptr) return;
    SDL_RenderSetScale(r, 1, 1);
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);  // the whole output: the bars stay black
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const Letterbox box = FitPicture(w, h, ScreenWidth(), ScreenHeight());
    const SDL_Rect picture{static_cast<int>(std::lround(box.offsetX)),
                           static_cast<int>(std::lround(box.offsetY)),
                           static_cast<int>(std::lround(ScreenWidth() * box.scale)),
                           static_cast<int>(std::lround(ScreenHeight() * box.scale))};
    // The viewport is given in output pixels (scale 1), then everything drawn
    // is scaled from logical pixels.
    SDL_RenderSetViewport(r, &picture);
    SDL_RenderSetScale(r, box.scale, box.scale);
}

void PresentPicture() {
    if (SDL_Renderer* r = Renderer()) SDL_RenderPresent(r);
}

}  // namespace kvx
