// explosions.cpp: the six-frame animations left where tanks were removed.
#include "battlefield/explosions.h"

#include <vector>

#include "core/asset_pack.h"
#include "core/engine/binding.h"

ExplosionState& ExplosionField() {
    static ExplosionState s;
    return s;
}

namespace {

// One past the last drawable frame: an explosion starts at 1, so the sixth step removes it.
constexpr uint8_t FinishedFrame = 7;

}  // namespace

void LoadExplosionTexture() {
    ExplosionField().Texture = LoadPackFrames(31, 48, 48);
}

// Starts at frame 1, so a draw before the next step shows the first picture.
void AddExplosion(float x, float y) {
    auto& e = ExplosionField();
    e.Explosions.push_back(Explosion{x, y, 1});
    e.ExplosionCount = static_cast<int32_t>(e.Explosions.size());
}

// The equality test below is enough because frames start at 1 and rise by one per call, with the
// sweep in the same call, so 7 can't be skipped.
void StepExplosions() {
    auto& e = ExplosionField();
    for (Explosion& explosion : e.Explosions) {
        explosion.Frame += 1;
    }
    // One stable sweep deletes every finished explosion; the others keep their order.
    std::erase_if(e.Explosions,
                  [](const Explosion& explosion) { return explosion.Frame == FinishedFrame; });
    e.ExplosionCount = static_cast<int32_t>(e.Explosions.size());
}

void DrawExplosions() {
    auto& e = ExplosionField();
    for (const Explosion& explosion : e.Explosions) {
        // Keeps a finished frame number from reaching the sprite call, whatever the order of
        // stepping and drawing.
        if (explosion.Frame < FinishedFrame) {
            eng::spr_aDraw(e.Texture, explosion.X, explosion.Y, 48, 48, 0, explosion.Frame, 255,
                           KVX_SPR_BLEND);
        }
    }
}
