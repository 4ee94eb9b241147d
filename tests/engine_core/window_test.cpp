// The window: letterboxed scaling of the 1024 x 768 picture, the pointer
// mapped back to it, clicks on the bars ignored, the full screen keys, and the
// first window's size on small screens.
#include <string>
#include <vector>

#include "core_support.h"

namespace {

TEST(Letterbox, PictureKeepsItsAspectCentred) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {1024, 768, 1, 0, 0},        {2048, 1536, 2, 0, 0},     {2048, 768, 1, 512, 0},
        {1024, 1536, 1, 0, 384},     {800, 600, 0.78125f, 0, 0}, {1280, 720, 0.9375f, 160, 0},
        {1920, 1200, 1.5625f, 160, 0},
    };
    for (const Case& c : cases) {
        const kvx::Letterbox box = kvx::FitPicture(c.w, c.h, 1024, 768);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.w << " x " << c.h;
    }
}

TEST(Letterbox, WindowPositionsMapBackToTheLogicalScreen) {
    struct Case {
        int w, h;           // window
        float wx, wy;       // position in it
        bool onPicture;
        float x, y;         // logical position
    };
    const Case cases[] = {
        {1024, 768, 0, 0, true, 0, 0},         {1024, 768, 1023, 767, true, 1023, 767},
        {1024, 768, 1024, 100, false, 0, 0},   {2048, 1536, 1040, 760, true, 520, 380},
        {2048, 768, 100, 300, false, 0, 0},    {2048, 768, 562, 50, true, 50, 50},
        {2048, 768, 1536, 50, false, 0, 0},    {1024, 1536, 10, 383, false, 0, 0},
        {1024, 1536, 10, 384, true, 10, 0},    {512, 384, 256, 192, true, 512, 384},
    };
    for (const Case& c : cases) {
        const kvx::Letterbox box = kvx::FitPicture(c.w, c.h, 1024, 768);
        float x = -1, y = -1;
        EXPECT_EQ(kvx::WindowToLogical(box, c.wx, c.wy, 1024, 768, &x, &y), c.onPicture)
            << c.w << " x " << c.h << " at " << c.wx << ", " << c.wy;
        if (c.onPicture) {
            EXPECT_FLOAT_EQ(x, c.x);
            EXPECT_FLOAT_EQ(y, c.y);
        }
    }
}

// The first window is 1024 x 768 where that fits the usable screen, else the
// largest picture of the same aspect that leaves room for the window frame.
TEST(FirstWindow, ShrinksOnlyOnScreensTooSmall) {
    struct Case {
        int usableW, usableH, w, h;
    };
    const Case cases[] = {
        {1920, 1040, 1024, 768}, {1024, 768, 1024, 768}, {1366, 728, 906, 680},
        {800, 600, 736, 552},    {0, 0, 1024, 768},  // unknown screen
    };
    for (const Case& c : cases) {
        const SDL_Point size = kvx::FirstWindowSize(1024, 768, c.usableW, c.usableH);
        EXPECT_EQ(size.x, c.w) << c.usableW << " x " << c.usableH;
        EXPECT_EQ(size.y, c.h) << c.usableW << " x " << c.usableH;
    }
}

class ScaledWindowTest : public core::WindowTest {
protected:
    static void Clicked(kvx_widget*, int32_t code) {
        if (code == KVX_EVENT_CLICK) ++clicks;
    }
    static inline int clicks = 0;
};

// A widget at 500, 370 (40 x 40) in a window twice the size.
TEST_F(ScaledWindowTest, ClicksInADoubleSizeWindowLandOnTheLogicalScreen) {
    clicks = 0;
    gui_AddImage(nullptr, 500, 370, 40, 40, 255, 1, 1, Clicked);
    ResizeWindow(2048, 1536);
    core::PushClick(520, 380);  // the logical position, which is off the widget here
    kvx::HandlePendingEvents();
    gui_Calc();
    EXPECT_EQ(clicks, 0);
    core::PushClick(1040, 760);
    kvx::HandlePendingEvents();
    EXPECT_FLOAT_EQ(kvx::Pointer().x, 520);
    EXPECT_FLOAT_EQ(kvx::Pointer().y, 380);
    gui_Calc();
    EXPECT_EQ(clicks, 1);
}

// In a wide window the picture sits between two bars: a press there is no
// click, no held button, and leaves the pointer off the picture.
TEST_F(ScaledWindowTest, ClicksOnTheBarsAreIgnored) {
    clicks = 0;
    gui_AddImage(nullptr, 0, 0, 1024, 768, 255, 1, 1, Clicked);  // the whole picture
    ResizeWindow(2048, 768);
    for (const int x : {100, 511, 1536, 2000}) {
        core::PushMotion(x, 300);
        core::PushButton(SDL_BUTTON_LEFT, true, x, 300);
        core::PushButton(SDL_BUTTON_RIGHT, true, x, 300);
        kvx::HandlePendingEvents();
        EXPECT_LT(kvx::Pointer().x, 0) << x;
        EXPECT_EQ(mouse_Down(KVX_MOUSE_LEFT), 0) << x;
        EXPECT_EQ(mouse_Down(KVX_MOUSE_RIGHT), 0) << x;
        core::PushButton(SDL_BUTTON_LEFT, false, x, 300);
        core::PushButton(SDL_BUTTON_RIGHT, false, x, 300);
        kvx::HandlePendingEvents();
        gui_Calc();
        EXPECT_EQ(clicks, 0) << x;
    }
    core::PushClick(512, 300);  // the picture's first column
    kvx::HandlePendingEvents();
    EXPECT_EQ(mouse_Down(KVX_MOUSE_LEFT), 1);
    gui_Calc();
    EXPECT_EQ(clicks, 1);
}

// The frame is drawn scaled into the picture; the bars stay black.
TEST_F(ScaledWindowTest, FrameIsLetterboxed) {
    engine_device(KVX_DEVICE_DRAW, [] {
        prim_Rect(0, 0, 1024, 768, 0xFFFFFF, 255, KVX_RECT_FILL);
        prim_Rect(1014, 758, 10, 10, 0xFF0000, 255, KVX_RECT_FILL);  // bottom right corner
    });
    ResizeWindow(2048, 768);
    kvx::RenderFrame();
    EXPECT_EQ(core::WindowPixel(511, 300), 0x000000u);
    EXPECT_EQ(core::WindowPixel(512, 300), 0xFFFFFFu);
    EXPECT_EQ(core::WindowPixel(1535, 767), 0xFF0000u);
    EXPECT_EQ(core::WindowPixel(1536, 300), 0x000000u);

    ResizeWindow(2048, 1536);
    kvx::RenderFrame();
    EXPECT_EQ(core::WindowPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(core::WindowPixel(2047, 1535), 0xFF0000u);
    EXPECT_EQ(core::WindowPixel(2027, 1515), 0xFFFFFFu);  // the corner square is 20 x 20
    EXPECT_EQ(core::WindowPixel(2028, 1516), 0xFF0000u);
}

// The window can be made no smaller than 320 x 240; the picture still fills
// it, letterboxed.
TEST_F(ScaledWindowTest, WindowKeepsAMinimumSize) {
    engine_device(KVX_DEVICE_DRAW, [] { prim_Rect(0, 0, 1024, 768, 0xFFFFFF, 255, KVX_RECT_FILL); });
    const struct {
        int askedW, askedH, w, h;
    } cases[] = {{100, 80, 320, 240}, {200, 600, 320, 600}, {640, 100, 640, 240}, {320, 240, 320, 240}};
    for (const auto& c : cases) {
        SDL_SetWindowSize(kvx::Window(), c.askedW, c.askedH);
        kvx::HandlePendingEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(kvx::Window(), &w, &h);
        EXPECT_EQ(w, c.w) << c.askedW << " x " << c.askedH;
        EXPECT_EQ(h, c.h) << c.askedW << " x " << c.askedH;
        kvx::RenderFrame();
        EXPECT_EQ(core::WindowPixel(w / 2, h / 2), 0xFFFFFFu) << c.askedW << " x " << c.askedH;
    }
}

// F11 and Alt+Enter switch borderless full screen on and off; Enter alone
// does not, and neither counts as a game key.
TEST_F(ScaledWindowTest, FullScreenKeys) {
    const auto full = [] {
        kvx::HandlePendingEvents();
        return (SDL_GetWindowFlags(kvx::Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    ASSERT_FALSE(full());
    core::PushKey(SDLK_F11, SDL_SCANCODE_F11);
    EXPECT_TRUE(full());
    core::PushKey(SDLK_F11, SDL_SCANCODE_F11);
    EXPECT_FALSE(full());
    core::PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_TRUE(full());
    core::PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_TRUE(full());
    core::PushKey(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT);
    EXPECT_FALSE(full());
    EXPECT_EQ(key_Press(KVX_KEY_ESCAPE), 0);
}

using StartOptionsTest = core::EngineTest;

// Started in full screen when asked.
TEST_F(StartOptionsTest, FullScreenFromTheStart) {
    scr_SetOptions(1024, 768, 1, 1, 0);
    ASSERT_TRUE(kvx::OpenWindow());
    EXPECT_NE(SDL_GetWindowFlags(kvx::Window()) & SDL_WINDOW_FULLSCREEN, 0u);
}

}  // namespace
