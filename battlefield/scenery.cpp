// scenery.cpp: the fixed picture of the battlefield: ground tiles, border strips,
// the pennants on the trench cells, and the shrubs drawn over everything.
#include "battlefield/scenery.h"

#include "battlefield/trench_grid.h"
#include "core/asset_pack.h"
#include "core/engine/binding.h"
#include "core/game_state.h"

namespace {

constexpr uint8_t LastTrenchFrame = 7;
// The pennant stands at the top right of its cell, this far from the cell's left edge.
constexpr int32_t PennantLeft = 40;

// One shrub or tree canopy: top-left corner and side of its square.
struct Decoration {
    float x;
    float y;
    float size;
};
constexpr Decoration Decorations[13] = {
    {-40, -30, 128}, {-40, 180, 128}, {100, 50, 96},   {490, 300, 96},  {190, 200, 96},
    {470, -30, 128}, {500, 540, 128}, {-40, 540, 128}, {680, -40, 96},  {680, 370, 96},
    {670, 710, 128}, {-40, 710, 128}, {220, 450, 128},
};

}  // namespace

SceneryState& Scenery() {
    static SceneryState s;
    return s;
}

void LoadSceneryTextures() {
    auto& s = Scenery();
    s.BorderTexture = LoadPackTexture(20);
    s.TrenchSpriteTexture = LoadPackFrames(33, 14, 24);
    s.GroundTexture = LoadPackTexture(27);
    s.DecorationTexture = LoadPackTexture(44);
}

void DrawGround() {
    auto& g = Game();
    auto& s = Scenery();
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            eng::spr_sDraw(s.GroundTexture, static_cast<float>(i * 128 + 16),
                           static_cast<float>(j * 128), 128, 128, 0, 255, KVX_SPR_BLEND);
        }
    }
    for (int k = 0; k < 12; ++k) {
        eng::spr_sDraw(s.BorderTexture, 0, static_cast<float>(k * 64), 16, 64, 0, 255,
                       KVX_SPR_BLEND);
    }
    // The right strip is the left one mirrored, laid over the tiles' last 16 pixels.
    for (int k = 0; k < 12; ++k) {
        eng::spr_sDraw(s.BorderTexture, 768, static_cast<float>(k * 64), 16, 64, 0, 255,
                       KVX_SPR_MIRROR);
    }
    // A pennant at half its frame size at the top right of every cell, empty or not.
    for (int row = 0; row < TrenchRows; ++row) {
        for (int column = 0; column < TrenchColumns; ++column) {
            eng::spr_aDraw(s.TrenchSpriteTexture, static_cast<float>(CellX(column) + PennantLeft),
                           static_cast<float>(CellY(row)), 7, 12, 0, g.TrenchFrame, 255,
                           KVX_SPR_BLEND);
        }
    }
}

void DrawDecorations() {
    auto& s = Scenery();
    for (const Decoration& d : Decorations) {
        eng::spr_sDraw(s.DecorationTexture, d.x, d.y, d.size, d.size, 0, 255, KVX_SPR_BLEND);
    }
}

void AdvanceTrenchFrame() {
    auto& g = Game();
    g.TrenchFrame = g.TrenchFrame < LastTrenchFrame ? g.TrenchFrame + 1 : 1;
}
