// replay_test.cpp: the plain SDL replay draws the picture the engine drew, so
// the baseline of the frame benchmarks is the same frame, not a lighter one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/random.h"
#include "draw_capture.h"
#include "engine_internal.h"
#include "linked_engine.h"
#include "run_folder.h"
#include "scenes.h"
#include "shell/frame.h"
#include "shell/game_reset.h"
#include "shell/startup.h"

namespace {

class ReplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(EnterRunFolder());
        BindLinkedEngine();
        ASSERT_TRUE(OpenHeadlessWindow());
        eng::engine_device(KVX_DEVICE_DRAW, DrawFrame);
    }
    static void TearDownTestSuite() {
        ReleasePlainTextures();
        CloseHeadlessWindow();
    }
    void SetUp() override {
        kvx::ResetWidgets();
        MirrorLoads();
        ResetAllGameState();
        RandomSeedFixed(1);
        LoadResources();
    }
};

std::vector<uint32_t> ReadPicture() {
    SDL_Renderer* renderer = kvx::Renderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0)
        << SDL_GetError();
    return pixels;
}

// Share of pixels where a colour channel differs by more than a little
// (filtering and rounding may differ at sprite edges).
double DifferingShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int x = (a[i] >> shift) & 0xFF, y = (b[i] >> shift) & 0xFF;
            if (std::abs(x - y) > 24) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(a.size());
}

struct Compared {
    PlainFrame frame;
    double share;       // engine picture against the replay, every copy blended
    double opaqueShare; // against the replay with opaque pictures copied
    double blankShare;  // engine picture against a replay of nothing
    size_t colours;     // distinct colours in the engine picture
};

Compared CompareWithEngine() {
    Compared c;
    c.frame = CaptureFrame();
    const std::vector<uint32_t> engine = ReadPicture();
    ReplayFrame(c.frame, PlainBlend::All);
    const std::vector<uint32_t> plain = ReadPicture();
    ReplayFrame(c.frame, PlainBlend::CopyOpaque);
    const std::vector<uint32_t> opaque = ReadPicture();
    ReplayFrame(PlainFrame{});
    const std::vector<uint32_t> blank = ReadPicture();
    c.share = DifferingShare(engine, plain);
    c.opaqueShare = DifferingShare(engine, opaque);
    c.blankShare = DifferingShare(engine, blank);
    c.colours = std::set<uint32_t>(engine.begin(), engine.end()).size();
    return c;
}

TEST_F(ReplayTest, BriefingReplayDrawsTheEnginesPicture) {
    const Compared c = CompareWithEngine();
    EXPECT_GT(c.colours, 200u);
    EXPECT_GT(c.blankShare, 0.5);
    EXPECT_LT(c.share, 0.001) << c.frame.draws.size() << " draws";
    EXPECT_LT(c.opaqueShare, 0.001);
    // The briefing text and the panel's texts become one copy per glyph.
    EXPECT_GT(c.frame.glyphs, 300);
    EXPECT_GE(c.frame.texts, 7);
}

TEST_F(ReplayTest, HeavySceneReplayDrawsTheEnginesPicture) {
    BuildHeavyScene();
    const Compared c = CompareWithEngine();
    EXPECT_GT(c.colours, 200u);
    EXPECT_GT(c.blankShare, 0.5);
    EXPECT_LT(c.share, 0.001) << c.frame.draws.size() << " draws";
    EXPECT_LT(c.opaqueShare, 0.001);
    // Tank bodies and trails, bullets and explosions at least; the drifting
    // bullets and the mirrored border strips are the rotated ones.
    EXPECT_GE(c.frame.sprites, 2 * HeavyTanks + HeavyBullets + HeavyExplosions);
    EXPECT_GE(c.frame.rotated, HeavyBullets / 3);
    EXPECT_GE(c.frame.rects, 2 * HeavyTanks);
}

}  // namespace
