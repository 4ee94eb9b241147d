// reference_passes.cpp: the battlefield's passes as first written: every pass
// that removes a record stops at once, and the caller starts again from the
// first record. A tick costs the square of its load, which is why the game no
// longer runs them; they stay here as the measure of the game's passes. The
// movement before the passes is the game's own (MoveTanks, MoveBullets): only
// the passes are written out here.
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

constexpr float EscapeY = 720;       // past this the body has left the bottom of the screen
constexpr int32_t DestroyedMoney = 5;
constexpr int32_t RemovedScore = 10;
constexpr int32_t DestroyedScore = 2;
constexpr double TrenchWear = 0.01;
constexpr double VeteranBonus = 0.1;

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
            const float left = static_cast<float>(CellX(column));
            const float top = static_cast<float>(CellY(row));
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

// Takes the tank out of the sequence: an explosion where it stood, the
// veterans' bonus to every soldier of its lane, and the score for a removal.
void RemoveTank(int32_t index) {
    auto& g = Game();
    auto& t = TankField();
    const Tank tank = t.Tanks[index];
    AddExplosion(tank.X, tank.Y);
    if (g.SkillVeterans) {
        for (int32_t row = 0; row < TrenchRows; ++row) {
            TrenchCell& cell = TrenchGrid().Trenches[row][tank.Lane];
            if (IsSoldier(cell)) {
                cell.Experience = static_cast<float>(cell.Experience + VeteranBonus);
            }
        }
    }
    g.Score += RemovedScore;
    t.Tanks.erase(t.Tanks.begin() + index);
    t.TankCount = static_cast<int32_t>(t.Tanks.size());
}

// ---- Bullets ----------------------------------------------------------------

constexpr float PurgeY = -16;  // above this a bullet has left the screen
constexpr float TankSize = 48;

void DeleteBullet(int32_t index) {
    auto& b = BulletField();
    b.Bullets.erase(b.Bullets.begin() + index);
    b.BulletCount = static_cast<int32_t>(b.Bullets.size());
}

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

void DeleteExplosion(int32_t index) {
    auto& e = ExplosionField();
    e.Explosions.erase(e.Explosions.begin() + index);
    e.ExplosionCount = static_cast<int32_t>(e.Explosions.size());
}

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
    ::MoveTanks();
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
    ::MoveBullets();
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
