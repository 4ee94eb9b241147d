// tanks.cpp: the enemy tanks: spawning, rolling down, wearing trenches, escaping,
// being destroyed, the per-lane summary, and their drawing.
#include "tanks.h"

#include <cmath>

#include "asset_pack.h"
#include "binding.h"
#include "explosions.h"
#include "game_state.h"
#include "money.h"
#include "random.h"
#include "trench_grid.h"

namespace {

constexpr float LaneLeft = 36;   // a lane's left edge is also its trench column's
constexpr float LanePitch = 60;
constexpr float TrenchTop = 584;
constexpr float SpawnY = -48;
constexpr float EscapeY = 720;       // past this the body has left the bottom of the screen
constexpr float EmptyLaneTopY = 800;
constexpr int32_t FrameHoldTicks = 15;
constexpr int32_t BodyFrames = 4;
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

}  // namespace

TankState& TankField() {
    static TankState s;
    return s;
}

bool PointInRect(float x, float y, float left, float top, float width, float height) {
    return left < x && x < left + width && top < y && y < top + height;
}

void LoadTankTextures() {
    auto& t = TankField();
    t.BodyTexture = LoadPackTexture(21);
    t.TrailTexture = LoadPackTexture(18);
    eng::tex_SetFrameSize(&t.BodyTexture, 48, 48);
}

uint8_t ChooseLane() {
    auto& t = TankField();
    // One re-seed per choice; the redraws below use the same seed.
    RandomSeedFromClock();
    int32_t lane = RandomBelow(LaneCount);
    while (lane == t.LastLane) {
        lane = RandomBelow(LaneCount);
    }
    t.LastLane = lane;
    return static_cast<uint8_t>(lane);
}

void SpawnTank() {
    auto& g = Game();
    auto& t = TankField();
    Tank tank;
    tank.Life = static_cast<float>(g.Round + 10);
    tank.Speed = static_cast<float>(g.Round / 200.0 + 0.2);
    tank.Lane = ChooseLane();
    tank.X = static_cast<float>(tank.Lane) * LanePitch + LaneLeft;
    tank.Y = SpawnY;
    tank.Frame = 1;
    tank.FrameTicks = 0;
    t.Tanks.push_back(tank);
    t.TankCount = static_cast<int32_t>(t.Tanks.size());
    RebuildLanes();
}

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

void RemoveTank(int32_t index) {
    auto& g = Game();
    auto& t = TankField();
    auto& grid = TrenchGrid();
    if (index < 0 || index >= t.TankCount) {
        return;
    }
    const Tank& tank = t.Tanks[index];
    AddExplosion(tank.X, tank.Y);
    if (g.SkillVeterans) {
        for (int32_t row = 0; row < TrenchRows; ++row) {
            TrenchCell& cell = grid.Trenches[row][tank.Lane];
            if (IsSoldier(cell)) {
                cell.Experience = static_cast<float>(cell.Experience + VeteranBonus);
            }
        }
    }
    t.Tanks.erase(t.Tanks.begin() + index);
    t.TankCount = static_cast<int32_t>(t.Tanks.size());
    g.Score += RemovedScore;
}

void RebuildLanes() {
    auto& t = TankField();
    for (LaneInfo& lane : t.Lanes) {
        lane.Occupied = false;
        lane.TopY = EmptyLaneTopY;
    }
    for (const Tank& tank : t.Tanks) {
        LaneInfo& lane = t.Lanes[tank.Lane];
        lane.Occupied = true;
        if (lane.TopY > tank.Y) {
            lane.TopY = tank.Y;
        }
    }
}

void DrawTanks() {
    auto& t = TankField();
    for (const Tank& tank : t.Tanks) {
        // The trail creeps up to 3 pixels behind the tank and jumps back every
        // 4 pixels of travel; the remainder keeps the sign of the rounded Y.
        const long long rounded = std::llrint(tank.Y);
        const float trailY = (tank.Y - 40) + static_cast<float>(rounded % 4);
        eng::spr_aDraw(t.TrailTexture, tank.X, trailY, 48, 48, 0, 1, 128, KVX_SPR_BLEND);
        eng::spr_aDraw(t.BodyTexture, tank.X, tank.Y, 48, 48, 0, tank.Frame, 255, KVX_SPR_BLEND);
        if (tank.Life > 0) {
            const float w = tank.Life * 2.5f;
            eng::prim_Rect(tank.X + 23 - w / 2, tank.Y + 5, w + 2, 3, 0x000000, 200,
                           KVX_RECT_OUTLINE);
            eng::prim_Rect(tank.X + 24 - w / 2, tank.Y + 5, w, 3, 0x00FF00, 200, KVX_RECT_FILL);
        }
    }
}
