// reference_passes.cpp: the battlefield's passes as first written: every pass
// that removes a record stops at once, and the caller starts again from the
// first record. A tick costs the square of its load, which is why the game no
// longer runs them; they stay here as the measure of the game's passes.
#include "reference_passes.h"

#include <cstdint>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "core/money.h"

namespace reference {

namespace {

// ---- Tanks ------------------------------------------------------------------

constexpr float LaneLeft = 36;   // a lane's left edge is also its trench column's
constexpr float LanePitch = 60;
constexpr float TrenchTop = 584;
constexpr float EscapeY = 720;       // past this the body has left the bottom of the screen
constexpr int32_t FrameHoldTicks = 15;
constexpr int32_t BodyFrames = 4;
constexpr int32_t DestroyedMoney = 5;
constexpr int32_t DestroyedScore = 2;
constexpr double TrenchWear = 0.01;

// The tank's wear point and the box around each cell in which it wears it.
constexpr float WearPointDX = 20;
constexpr float WearPointDY = 23;
constexpr float WearBoxWidth = 40;
constexpr float WearBoxHeight = 46;

// Wears every cell under the tank: a cell with life left loses a little, a
// worn-out (or already empty) cell is emptied.
void WearTrenches(const Tank& tank) {
    auto& t = TrenchGrid();
    for (int32_t row = 0; row < TrenchRows; ++row) {
        for (int32_t column = 0; column < TrenchColumns; ++column) {
            const float left = static_cast<float>(column) * LanePitch + LaneLeft;
            const float top = static_cast<float>(row) * LanePitch + TrenchTop;
            if (!PointInRect(tank.X + WearPointDX, tank.Y + WearPointDY, left, top, WearBoxWidth,
                             WearBoxHeight)) {
                continue;
            }
            TrenchCell& cell = t.Trenches[row][column];
            if (cell.Life > 0) {
                cell.Life = static_cast<float>(cell.Life - TrenchWear);
            } else {
                ClearCell(row, column);
            }
        }
    }
}

// ---- Bullets ----------------------------------------------------------------

constexpr float DriftStep = 0.25f;
constexpr int32_t AngleRight = 10;
constexpr int32_t AngleLeft = 350;
constexpr float PurgeY = -16;  // above this a bullet has left the screen
constexpr float TankSize = 48;

// Deletes the first bullet above the top of the screen; false when there is none.
bool PurgePass() {
    auto& b = BulletField();
    for (int32_t i = 0; i < b.BulletCount; ++i) {
        if (b.Bullets[i].Y < PurgeY) {
            DeleteBullet(i);
            return true;
        }
    }
    return false;
}

// ---- Explosions -------------------------------------------------------------

constexpr uint8_t FinishedFrame = 7;

// Deletes the first finished explosion; false when there is none.
bool DeleteFinishedPass() {
    auto& e = ExplosionField();
    for (int32_t i = 0; i < e.ExplosionCount; ++i) {
        if (e.Explosions[i].Frame == FinishedFrame) {
            DeleteExplosion(i);
            return true;
        }
    }
    return false;
}

}  // namespace

void UpdateTanks() {
    auto& t = TankField();
    for (Tank& tank : t.Tanks) {
        tank.Y += tank.Speed;
        if (tank.FrameTicks >= FrameHoldTicks) {
            tank.FrameTicks = 0;
            tank.Frame = tank.Frame == BodyFrames ? 1 : tank.Frame + 1;
        } else {
            tank.FrameTicks += 1;
        }
    }
    // Each pass stops at the first removal; the next starts again from the first tank.
    while (ScanTanks()) {
    }
}

bool ScanTanks() {
    auto& g = Game();
    auto& t = TankField();
    for (int32_t i = 0; i < t.TankCount; ++i) {
        const Tank& tank = t.Tanks[i];
        // Escape is tested first: a tank past the bottom counts as escaped
        // whatever its life.
        if (tank.Y > EscapeY) {
            RemoveTank(i);
            g.Lives -= 1;
            if (g.Lives < 0) {
                g.GamePhase = PhaseGameOver;
            }
            return true;
        }
        if (tank.Life < 1) {
            ChangeMoney(DestroyedMoney);
            RemoveTank(i);
            g.Score += DestroyedScore;
            return true;
        }
        WearTrenches(tank);
    }
    return false;
}

void PurgeBullets() {
    while (PurgePass()) {
    }
}

bool BulletHitPass() {
    auto& b = BulletField();
    auto& t = TankField();
    for (int32_t i = 0; i < b.BulletCount; ++i) {
        const Bullet& bullet = b.Bullets[i];
        // The first tank in spawn order takes the hit; tanks are removed later
        // in the tick, so one below 1 life still soaks up bullets until then.
        for (Tank& tank : t.Tanks) {
            if (PointInRect(bullet.X, bullet.Y, tank.X, tank.Y, TankSize, TankSize)) {
                tank.Life = tank.Life - bullet.Damage;
                DeleteBullet(i);
                return true;
            }
        }
    }
    return false;
}

void UpdateBullets() {
    auto& b = BulletField();
    for (Bullet& bullet : b.Bullets) {
        bullet.Y -= bullet.Speed;
        // The angle follows the drift as it stood before this tick's step.
        if (bullet.Drift == 0) {
            bullet.Angle = 0;
        } else if (bullet.Drift > 0) {
            bullet.X += DriftStep;
            bullet.Drift -= DriftStep;
            bullet.Angle = AngleRight;
        } else {
            bullet.X -= DriftStep;
            bullet.Drift += DriftStep;
            bullet.Angle = AngleLeft;
        }
    }
    PurgeBullets();
    // Each pass stops at the first hit; the next starts again from the first bullet.
    while (BulletHitPass()) {
    }
}

void StepExplosions() {
    auto& e = ExplosionField();
    for (Explosion& explosion : e.Explosions) {
        explosion.Frame += 1;
    }
    while (DeleteFinishedPass()) {
    }
}

}  // namespace reference
