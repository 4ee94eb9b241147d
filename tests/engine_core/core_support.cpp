// core_support.cpp: the shared fixtures and event helpers of the core tests.
#include "core_support.h"

#include <cstdlib>
#include <cstring>

#include "tests/platform/test_platform.h"
#include "texture.h"

namespace core {
namespace {

// Looked up for each event, so events address the window that is open now; 0 stands for no window.
Uint32 WindowId() { return kvx::Window() != nullptr ? SDL_GetWindowID(kvx::Window()) : 0; }

// SDL copies the event into its queue, so callers may pass a local one. A failed assertion leaves
// only this function; the caller runs on, with the test marked as failed.
void Push(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

}  // namespace

void EngineTest::SetUp() {
    // SDL reads this variable when its video part starts, so it must be set before a window is
    // opened.
    testplatform::SetEnvironment("SDL_VIDEODRIVER", "offscreen");
    kvx::ResetTimers();
    kvx::ResetWidgets();
    kvx::ResetInput();
    kvx::ResetCoreSettings();
    wnd_SetCaption("engine core test");
}

// Clears the same shared state as SetUp, so nothing a test leaves behind reaches the next one.
void EngineTest::TearDown() {
    kvx::ResetCoreSettings();
    kvx::ResetTimers();
    kvx::ResetWidgets();
    kvx::ResetInput();
}

void WindowTest::SetUp() {
    EngineTest::SetUp();
    // A fatal failure in SetUp makes googletest skip the test body, so window tests can rely on an
    // open window.
    ASSERT_TRUE(kvx::OpenWindow());
    ASSERT_NE(kvx::Window(), nullptr);
    kvx::HandlePendingEvents();  // whatever opening the window queued
    // Handling those events may have left traces in the input state, so it is cleared once more.
    kvx::ResetInput();
}

void WindowTest::TearDown() { EngineTest::TearDown(); }

void WindowTest::ResizeWindow(int w, int h) {
    SDL_SetWindowSize(kvx::Window(), w, h);
    kvx::HandlePendingEvents();
    int actualW = 0, actualH = 0;
    // Asks SDL for the size actually in force, because a resize request need not be granted.
    SDL_GetWindowSize(kvx::Window(), &actualW, &actualH);
    ASSERT_EQ(actualW, w);
    ASSERT_EQ(actualH, h);
}

// Like the other Push helpers, this only queues; the engine sees the event once pending events are
// handled.
void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void PushButton(uint8_t sdlButton, bool down, int x, int y) {
    SDL_Event event{};
    // The event type and the state field below must agree on press or release.
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.button = sdlButton;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void PushKey(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod) {
    SDL_Event event{};
    // Only the press is queued, with no release after it.
    event.type = SDL_KEYDOWN;
    event.key.windowID = WindowId();
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    Push(event);
}

void PushClick(int x, int y) {
    // The motion goes first, so the pointer is already at the spot when the button goes down.
    PushMotion(x, y);
    PushButton(SDL_BUTTON_LEFT, true, x, y);
    PushButton(SDL_BUTTON_LEFT, false, x, y);
}

kvx_texture* SolidFrames(const std::vector<uint32_t>& colours, int frameW, int frameH) {
    kvx::Image image;
    image.width = frameW * static_cast<int>(colours.size());
    image.height = frameH;
    // Widened before multiplying, so a large strip cannot overflow int.
    image.pixels.resize(static_cast<size_t>(image.width) * frameH);
    for (int y = 0; y < frameH; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Frames lie side by side in one strip: with frameW 16, x 17 falls in frame 1. The OR
            // makes each pixel opaque.
            image.pixels[static_cast<size_t>(y) * image.width + x] = 0xFF000000u | colours[x / frameW];
        }
    }
    kvx_texture* texture = kvx::CreateTexture(std::move(image), KVX_TEX_CLAMP);
    tex_SetFrameSize(&texture, frameW, frameH);
    return texture;
}

uint32_t WindowPixel(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(kvx::Window());
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        ADD_FAILURE() << "no window pixel at " << x << ", " << y;
        // A value is still needed after the recorded failure, so a marker colour is returned.
        return 0xDEADBE;
    }
    SDL_LockSurface(surface);
    // Rows are pitch bytes apart, which can be more than the width times the pixel size.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    // Copies just the pixel's own bytes, whatever their alignment; the rest of value stays zero.
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    // Packed as 0xRRGGBB without alpha, the form SolidFrames takes its colours in.
    return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

}  // namespace core
