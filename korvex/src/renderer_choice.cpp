// renderer_choice.cpp: which of SDL's renderers draws the game's window,
// chosen from what the machine shows of its graphics, with no renderer or GL
// context tried first: a throwaway GL context costs a second window, tens of
// milliseconds and the GL driver's memory for the whole run. The engine
// composes each frame itself, so the renderer only scales and shows one
// picture; on the processor SDL's software renderer does that far cheaper
// than an emulated GL or Direct3D.
#include "renderer_choice.h"

#include <cstring>
#include <initializer_list>

#include "engine_internal.h"

#if defined(_WIN32)
#include "gpu_windows.h"
#elif defined(__linux__) && !defined(__ANDROID__)
#include <dirent.h>
#endif

namespace kvx {
namespace {

#if defined(__linux__) && !defined(__ANDROID__)
bool Set(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool SoftwareGalliumDriver() {
    const char* driver = SDL_getenv("GALLIUM_DRIVER");
    if (driver == nullptr) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swr"}) {
        if (std::strcmp(driver, name) == 0) return true;
    }
    return false;
}

// Mesa runs GL on the processor without a graphics driver, and also when told to.
bool GraphicsChipEvident() {
    if (Set("LIBGL_ALWAYS_SOFTWARE") || SoftwareGalliumDriver()) return false;
    return HasRenderNode("/dev/dri");
}
#elif defined(_WIN32)
// SDL would try Direct3D first; where it runs on the processor, asking for it
// at all costs, since a failed try also spoils the window.
bool GraphicsChipEvident() { return !AcceleratedRendererOnProcessor(); }
#else
// Elsewhere (a browser's WebGL) the accelerated renderer is the platform's own.
bool GraphicsChipEvident() { return true; }
#endif

}  // namespace

#if defined(__linux__) && !defined(__ANDROID__)
bool HasRenderNode(const char* folder) {
    DIR* dri = opendir(folder);
    if (dri == nullptr) return false;
    bool renderNode = false;
    while (const dirent* entry = readdir(dri)) {
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
            renderNode = true;
            break;
        }
    }
    closedir(dri);
    return renderNode;
}
#endif

bool WindowlessVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void UseSoftwareRendererHints() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // SDL's software renderer otherwise presents through a hidden GL
    // framebuffer, which triples the cost of a frame on a software GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Naming a render driver turns SDL's draw batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
}

bool ChooseSoftwareRenderer() {
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        const bool software = SDL_strcasecmp(asked, "software") == 0;
        if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        return software;
    }
    const bool software = WindowlessVideoDriver() || !GraphicsChipEvident();
    if (software) UseSoftwareRendererHints();
    return software;
}

}  // namespace kvx
