// replay_test.cpp: the plain SDL replay draws the picture the engine drew, so
// the baseline of the frame benchmarks is the same frame, not a lighter one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/random.h"
#include "engine_internal.h"
#include "frame_trace.h"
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

// How far two pictures lie apart: the largest difference of a colour part,
// and the share of pixels where a part differs by more than tolerance.
struct Difference {
    int largest = 0;
    double share = 0;
};

Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
    Difference d;
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int largest = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int x = (a[i] >> shift) & 0xFF, y = (b[i] >> shift) & 0xFF;
            largest = std::max(largest, std::abs(x - y));
        }
        d.largest = std::max(d.largest, largest);
        differing += largest > tolerance;
    }
    d.share = static_cast<double>(differing) / static_cast<double>(a.size());
    return d;
}

// SDL's blitters round a blend by a few levels differently from one path to
// another (some divide by 256); the smooth turning of a sprite differs more
// at its edges.
constexpr int Tolerance = 4;

struct Compared {
    TracedFrame frame;
    Difference plain;   // engine picture against the replay, every copy blended
    Difference opaque;  // against the replay with opaque pictures copied
    Difference blank;   // engine picture against a replay of nothing
    size_t colours;     // distinct colours in the engine picture
};

Compared CompareWithEngine() {
    Compared c;
    c.frame = TraceFrame();
    const std::vector<uint32_t> engine = ReadPicture();
    ReplayFrame(c.frame, PlainBlend::All);
    const std::vector<uint32_t> plain = ReadPicture();
    ReplayFrame(c.frame, PlainBlend::CopyOpaque);
    const std::vector<uint32_t> opaque = ReadPicture();
    ReplayFrame(TracedFrame{});
    const std::vector<uint32_t> blank = ReadPicture();
    c.plain = Compare(engine, plain, Tolerance);
    c.opaque = Compare(engine, opaque, Tolerance);
    c.blank = Compare(engine, blank, Tolerance);
    c.colours = std::set<uint32_t>(engine.begin(), engine.end()).size();
    ::testing::Test::RecordProperty("largest_difference", c.plain.largest);
    return c;
}

TEST_F(ReplayTest, BriefingReplayDrawsTheEnginesPicture) {
    const Compared c = CompareWithEngine();
    EXPECT_GT(c.colours, 200u);
    EXPECT_GT(c.blank.share, 0.5);
    // Nothing on the briefing is turned: every pixel within rounding.
    EXPECT_LE(c.plain.largest, Tolerance) << c.frame.draws.size() << " draws";
    EXPECT_LE(c.opaque.largest, Tolerance);
    // The briefing text and the panel's texts: one picture per glyph.
    EXPECT_GT(c.frame.pictures, 300);
}

TEST_F(ReplayTest, HeavySceneReplayDrawsTheEnginesPicture) {
    BuildHeavyScene();
    const Compared c = CompareWithEngine();
    EXPECT_GT(c.colours, 200u);
    EXPECT_GT(c.blank.share, 0.5);
    // The turned bullets' edges are the only pixels past rounding.
    EXPECT_LT(c.plain.share, 0.005) << c.frame.draws.size() << " draws";
    EXPECT_LT(c.opaque.share, 0.005);
    EXPECT_LE(c.plain.largest, 40);
    // Tank bodies and trails, bullets and explosions at least; the drifting
    // bullets and the mirrored border strips are the turned ones; the life
    // bars are rectangles.
    EXPECT_GE(c.frame.pictures, 2 * HeavyTanks + HeavyBullets + HeavyExplosions);
    EXPECT_GE(c.frame.turned, HeavyBullets / 3);
    EXPECT_GE(c.frame.fills, 2 * HeavyTanks);
    // The ground covers the picture with opaque copies.
    EXPECT_GT(c.frame.copiedFrames, 0.9);
}

}  // namespace
