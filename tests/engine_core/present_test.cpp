// present_test.cpp: every window size shows the same picture, scaled once
// with its aspect kept and black bars beside it: the mirrored right border
// strip in its place and no seams between the ground's tiles.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core_support.h"

namespace {

constexpr uint32_t Olive = 0x556B2F, Red = 0xFF0000, Blue = 0x0000FF, Grey = 0x808080,
                   Black = 0x000000;

struct Scene {
    kvx_texture* ground = nullptr;
    kvx_texture* strip = nullptr;
};
Scene scene;

// The battlefield's layout: ground tiles of 128 from x 16 to 784, a border
// strip (red left half, blue right half) down each side, the right one
// mirrored, and the panel.
void DrawScene() {
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 6; ++i) {
            spr_sDraw(scene.ground, static_cast<float>(i * 128 + 16), static_cast<float>(j * 128),
                      128, 128, 0, 255, KVX_SPR_BLEND);
        }
    }
    for (int k = 0; k < 12; ++k) {
        spr_sDraw(scene.strip, 0, static_cast<float>(k * 64), 16, 64, 0, 255, KVX_SPR_BLEND);
        spr_sDraw(scene.strip, 768, static_cast<float>(k * 64), 16, 64, 0, 255,
                  KVX_SPR_BLEND | KVX_SPR_MIRROR);
    }
    prim_Rect(784, 0, 240, 768, Grey, 255, KVX_RECT_FILL);
}

bool Near(uint32_t a, uint32_t b, int tolerance = 8) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            tolerance) {
            return false;
        }
    }
    return true;
}

class PresentTest : public core::WindowTest {
protected:
    void SetUp() override {
        core::WindowTest::SetUp();
        scene.ground = core::SolidFrames({Olive}, 128, 128);
        scene.strip = core::SolidFrames({Red, Blue}, 8, 64);
        engine_device(KVX_DEVICE_DRAW, DrawScene);
    }
};

TEST_F(PresentTest, OddWindowSizesShowTheSamePictureLetterboxed) {
    const struct {
        int w, h;
    } sizes[] = {{1200, 500}, {700, 900}, {1366, 768}, {1024, 768}, {2048, 1536}, {1000, 1000}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        ResizeWindow(size.w, size.h);
        kvx::RenderFrame();
        const double scale = std::min(size.w / 1024.0, size.h / 768.0);
        const double left = (size.w - 1024 * scale) / 2, top = (size.h - 768 * scale) / 2;
        // The window pixel showing logical point x, y.
        const auto at = [&](double x, double y) {
            return core::WindowPixel(static_cast<int>(left + x * scale),
                                     static_cast<int>(top + y * scale));
        };
        // The strips: the left one as drawn, the right one mirrored, in its place.
        for (const double y : {10.0, 300.0, 760.0}) {
            EXPECT_TRUE(Near(at(4, y), Red)) << std::hex << at(4, y);
            EXPECT_TRUE(Near(at(12, y), Blue)) << std::hex << at(12, y);
            EXPECT_TRUE(Near(at(772, y), Blue)) << std::hex << at(772, y);
            EXPECT_TRUE(Near(at(780, y), Red)) << std::hex << at(780, y);
        }
        EXPECT_TRUE(Near(at(900, 400), Grey));
        // No seam where ground tiles meet: every window row across the
        // column between the first two tiles, every window column across
        // the row between the first two tile rows.
        const int seamX = static_cast<int>(left + 144 * scale);
        const int seamY = static_cast<int>(top + 128 * scale);
        const int firstRow = static_cast<int>(std::ceil(top)) + 1;
        const int lastRow = static_cast<int>(top + 768 * scale) - 2;
        for (int y = firstRow; y <= lastRow; ++y) {
            for (const int x : {seamX - 1, seamX}) {
                ASSERT_TRUE(Near(core::WindowPixel(x, y), Olive))
                    << x << ", " << y << ": " << std::hex << core::WindowPixel(x, y);
            }
        }
        const int groundLeft = static_cast<int>(left + 17 * scale) + 1;
        const int groundRight = static_cast<int>(left + 767 * scale) - 1;
        for (int x = groundLeft; x < groundRight; ++x) {
            for (const int y : {seamY - 1, seamY}) {
                ASSERT_TRUE(Near(core::WindowPixel(x, y), Olive))
                    << x << ", " << y << ": " << std::hex << core::WindowPixel(x, y);
            }
        }
        // The bars.
        if (left >= 1) {
            EXPECT_EQ(core::WindowPixel(0, size.h / 2), Black);
            EXPECT_EQ(core::WindowPixel(size.w - 1, size.h / 2), Black);
        }
        if (top >= 1) {
            EXPECT_EQ(core::WindowPixel(size.w / 2, 0), Black);
            EXPECT_EQ(core::WindowPixel(size.w / 2, size.h - 1), Black);
        }
    }
}

// A smaller window again after a larger one: the bars left by the larger
// picture do not stay, and the picture shrinks with the window.
TEST_F(PresentTest, ShrinkingTheWindowRedrawsTheBars) {
    ResizeWindow(2048, 768);
    kvx::RenderFrame();
    EXPECT_EQ(core::WindowPixel(100, 300), Black);
    ResizeWindow(1024, 1536);
    kvx::RenderFrame();
    EXPECT_EQ(core::WindowPixel(512, 100), Black);
    EXPECT_TRUE(Near(core::WindowPixel(4, 400), Red));
    EXPECT_TRUE(Near(core::WindowPixel(900, 700), Grey));
}

}  // namespace
