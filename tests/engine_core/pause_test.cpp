// The engine's pause on the real loop, headless: P or the Pause key holds the
// timers and the picture with "PAUSED" over it, the mouse is not seen,
// Escape still ends the game, and the same key goes on.
#include <chrono>
#include <string>

#include "core_support.h"
#include "pause_sign.h"

namespace {

using PauseTest = core::EngineTest;

int ticks = 0;
int draws = 0;

// The picture changes with every tick, so a frame that moved on would show.
constexpr uint32_t Colours[] = {0x30C060, 0x3060C0};
uint32_t ColourNow() { return Colours[ticks % 2]; }

void Draw() {
    ++draws;
    prim_Rect(0, 0, 1024, 768, ColourNow(), 255, KVX_RECT_FILL);
}

// Passes of the loop as a host that owns the loop makes them, for about ms.
bool RunPasses(int ms) {
    for (int waited = 0; waited < ms; waited += 5) {
        if (!kvx::LoopPass(kvx::Pacing::Caller)) return false;
        SDL_Delay(5);
    }
    return true;
}

// The colour c under the pause's veil.
uint32_t Veiled(uint32_t c) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t part = (c >> shift) & 0xFF;
        out |= (part * (255 - kvx::PauseVeilAlpha) + 127) / 255 << shift;
    }
    return out;
}

bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -2 || d > 2) return false;
    }
    return true;
}

class PauseKeys : public PauseTest,
                  public testing::WithParamInterface<std::pair<SDL_Keycode, SDL_Scancode>> {};

TEST_P(PauseKeys, HoldTheGameAndGoOn) {
    const auto [key, scancode] = GetParam();
    ticks = draws = 0;
    engine_device(KVX_DEVICE_DRAW, Draw);
    timer_Add([] { ++ticks; }, 20);
    ASSERT_TRUE(kvx::BeginRun());
    ASSERT_TRUE(RunPasses(200));
    ASSERT_GT(ticks, 3);
    const int fps = engine_output(KVX_OUTPUT_FPS);

    core::PushKey(key, scancode);
    ASSERT_TRUE(RunPasses(20));
    ASSERT_TRUE(kvx::Paused());
    const int ticksAtPause = ticks;
    const int drawsAtPause = draws;
    const uint32_t shown = ColourNow();
    const kvx::PauseSignLayout sign = kvx::PauseSignAt(1024, 768);
    // Over the picture: the veil, and the sign's first block (the top left of
    // the P) in white.
    EXPECT_TRUE(Near(core::WindowPixel(5, 5), Veiled(shown))) << std::hex << core::WindowPixel(5, 5);
    EXPECT_EQ(core::WindowPixel(sign.x + 1, sign.y + 1), 0xFFFFFFu);
    // Between the letters the veiled picture shows through.
    EXPECT_TRUE(Near(core::WindowPixel(sign.x + 5 * sign.block + 1, sign.y + 1), Veiled(shown)));

    // A second of standing still, with the mouse moved over the window.
    const float pointerX = kvx::Pointer().x;
    core::PushMotion(300, 300);
    ASSERT_TRUE(RunPasses(1000));
    EXPECT_EQ(ticks, ticksAtPause) << "timers stand still";
    EXPECT_EQ(kvx::Pointer().x, pointerX) << "the mouse is not seen";
    EXPECT_EQ(engine_output(KVX_OUTPUT_FPS), fps) << "the rate shown stays";
    EXPECT_LE(draws - drawsAtPause, 4) << "the still picture is not drawn every frame";
    EXPECT_EQ(core::WindowPixel(sign.x + 1, sign.y + 1), 0xFFFFFFu);
    EXPECT_TRUE(Near(core::WindowPixel(5, 5), Veiled(shown)));

    // The same key goes on: the timers run again (that they keep the time
    // they had left is shown on the test's own clock below).
    core::PushKey(key, scancode);
    const auto resumed = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunPasses(200));
    const int elapsedMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - resumed)
                                               .count());
    EXPECT_FALSE(kvx::Paused());
    // A busy machine may lose a few calls, never the pace.
    EXPECT_GE(ticks - ticksAtPause, elapsedMs / 20 - 3);
    EXPECT_EQ(core::WindowPixel(sign.x + 1, sign.y + 1), ColourNow());
    kvx::EndRun();
}

INSTANTIATE_TEST_SUITE_P(POrPause, PauseKeys,
                         testing::Values(std::make_pair(SDLK_p, SDL_SCANCODE_P),
                                         std::make_pair(SDLK_PAUSE, SDL_SCANCODE_PAUSE)),
                         [](const auto& info) {
                             return info.param.first == SDLK_p ? std::string("P")
                                                               : std::string("Pause");
                         });

// On the loop's clock: each timer keeps the time it had left when the pause
// began, and makes no late calls for the paused time.
TEST_F(PauseTest, TimersKeepTheTimeTheyHadLeft) {
    constexpr uint64_t Ms = 1000;
    ticks = 0;
    timer_Add([] { ++ticks; }, 100);
    ASSERT_TRUE(kvx::BeginRun());
    // The schedule started in BeginRun, a moment before this.
    const uint64_t start = kvx::NowMicros();
    kvx::TogglePause(start + 30 * Ms);
    kvx::TogglePause(start + 1530 * Ms);  // a second and a half later
    kvx::RunTimers(start + 1590 * Ms);
    EXPECT_EQ(ticks, 0) << "the first call had about 70 ms left";
    kvx::RunTimers(start + 1600 * Ms);
    EXPECT_EQ(ticks, 1);
    kvx::RunTimers(start + 1700 * Ms);
    EXPECT_EQ(ticks, 2);
    kvx::EndRun();
}

// The game reads Escape in its timers, which stand still: paused, Escape
// ends the loop all the same, and the game's timers are not called again.
TEST_F(PauseTest, EscapeEndsThePausedGame) {
    ticks = draws = 0;
    engine_device(KVX_DEVICE_DRAW, Draw);
    timer_Add([] { ++ticks; }, 20);
    ASSERT_TRUE(kvx::BeginRun());
    ASSERT_TRUE(RunPasses(100));
    core::PushKey(SDLK_p, SDL_SCANCODE_P);
    ASSERT_TRUE(RunPasses(50));
    const int ticksAtPause = ticks;
    core::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(RunPasses(200)) << "the loop goes on after Escape";
    EXPECT_EQ(ticks, ticksAtPause);
    kvx::EndRun();
    EXPECT_EQ(kvx::Window(), nullptr);
}

// A new run starts unpaused, whatever the last one ended in.
TEST_F(PauseTest, ANewRunStartsUnpaused) {
    ASSERT_TRUE(kvx::BeginRun());
    core::PushKey(SDLK_p, SDL_SCANCODE_P);
    ASSERT_TRUE(RunPasses(20));
    ASSERT_TRUE(kvx::Paused());
    kvx::EndRun();
    ASSERT_TRUE(kvx::BeginRun());
    EXPECT_FALSE(kvx::Paused());
    kvx::EndRun();
}

}  // namespace
