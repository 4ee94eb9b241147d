// tanks.cpp: the enemy tanks: spawning, rolling down, wearing trenches, escaping,
// being destroyed, the per-lane summary, and their drawing.
#include "battlefield/tanks.h"

#include <cmath>
#include <vector>

#include "battlefield/explosions.h"
#include "battlefield/trench_grid.h"
#include "core/asset_pack.h"
#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/money.h"
#include "core/random.h"

TankState& TankField() {
    static TankState s;
    return s;
}

namespace {

// A lane's left edge is also its trench column's.
constexpr float LaneLeft = TrenchLeft;
constexpr float LanePitch = TrenchPitch;
constexpr float GridTop = TrenchTop;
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

// The cell whose wear box holds the tank's wear point, or row -1 when there is
// none. The boxes are 40 x 46 on a 60-pixel pitch and never overlap, so a tank
// wears at most one cell, found from its position instead of by trying all 36.
CellPosition WornCell(const Tank& tank) {
    const float x = tank.X + WearPointDX;
    const float y = tank.Y + WearPointDY;
    // Outside the span of every box (or not a number at all): nothing to wear.
    constexpr float GridRight = LaneLeft + TrenchColumns * LanePitch;
    constexpr float GridBottom = GridTop + TrenchRows * LanePitch;
    if (!(x > LaneLeft && x < GridRight && y > GridTop && y < GridBottom)) {
        return {-1, -1};
    }
    const auto column = static_cast<int32_t>((static_cast<double>(x) - LaneLeft) / LanePitch);
    const auto row = static_cast<int32_t>((static_cast<double>(y) - GridTop) / LanePitch);
    // The point may still lie in the gap between two boxes.
    const float left = static_cast<float>(column) * LanePitch + LaneLeft;
    const float top = static_cast<float>(row) * LanePitch + GridTop;
    if (!PointInRect(x, y, left, top, WearBoxWidth, WearBoxHeight)) {
        return {-1, -1};
    }
    return {row, column};
}

// One contact of a tank with a cell: a cell with life left loses a little, a
// worn-out (or already empty) cell is emptied.
void WearCell(CellPosition at) {
    TrenchCell& cell = TrenchGrid().Trenches[at.Row][at.Column];
    if (cell.Life > 0) {
        cell.Life = static_cast<float>(cell.Life - TrenchWear);
    } else {
        ClearCell(at.Row, at.Column);
    }
}

// What a removal does apart from taking the record out of the sequence.
void RemovalEffects(const Tank& tank) {
    auto& g = Game();
    auto& grid = TrenchGrid();
    AddExplosion(tank.X, tank.Y);
    if (g.SkillVeterans) {
        for (int32_t row = 0; row < TrenchRows; ++row) {
            TrenchCell& cell = grid.Trenches[row][tank.Lane];
            if (IsSoldier(cell)) {
                cell.Experience = static_cast<float>(cell.Experience + VeteranBonus);
            }
        }
    }
    g.Score += RemovedScore;
}

bool Escaped(const Tank& tank) { return tank.Y > EscapeY; }
bool Removable(const Tank& tank) { return Escaped(tank) || tank.Life < 1; }

// An escape or a destruction, in the order a scan pass takes them, but with
// the record left in place.
void ScoreRemoval(const Tank& tank) {
    auto& g = Game();
    // Escape is tested first: a tank past the bottom counts as escaped
    // whatever its life.
    if (Escaped(tank)) {
        RemovalEffects(tank);
        g.Lives -= 1;
        if (g.Lives < 0) {
            g.GamePhase = PhaseGameOver;
        }
    } else {
        ChangeMoney(DestroyedMoney);
        RemovalEffects(tank);
        g.Score += DestroyedScore;
    }
}

struct Wearer {
    int32_t tank;     // index in the sequence as the tick's scan began
    CellPosition at;  // the cell it wears
};

// Scratch lists of the tick's scan, kept to save allocations.
struct ScanScratch {
    std::vector<Wearer> wearers;   // tanks that stay and wear a cell, in sequence order
    std::vector<int32_t> removed;  // tanks that go, in sequence order
};

ScanScratch& Scratch() {
    static ScanScratch s;
    return s;
}

// Has the same effect as scanning pass after pass from the first tank until a
// pass removes nothing, without the passes. Nothing moves a tank or changes its
// life during the scan, so which tanks go and which cell each other tank wears
// is known from the start. The pass that finds the j-th removed tank has worn
// with every staying tank before it; the last pass wears with all of them.
// That repeated wear is part of the game and is kept, contact by contact in
// the same order, but only tanks over a cell take part in it.
void ScanUntilNothingIsRemoved() {
    auto& t = TankField();
    auto& s = Scratch();
    s.wearers.clear();
    s.removed.clear();
    for (int32_t i = 0; i < t.TankCount; ++i) {
        const Tank& tank = t.Tanks[i];
        if (Removable(tank)) {
            s.removed.push_back(i);
            continue;
        }
        const CellPosition at = WornCell(tank);
        if (at.Row >= 0) {
            s.wearers.push_back({i, at});
        }
    }
    size_t before = 0;  // wearers standing before the tank about to go
    for (const int32_t index : s.removed) {
        while (before < s.wearers.size() && s.wearers[before].tank < index) {
            ++before;
        }
        for (size_t w = 0; w < before; ++w) {
            WearCell(s.wearers[w].at);
        }
        ScoreRemoval(t.Tanks[index]);
    }
    for (const Wearer& wearer : s.wearers) {
        WearCell(wearer.at);
    }
    if (s.removed.empty()) {
        return;
    }
    // The removed tanks leave in one stable sweep; the others keep their order.
    size_t kept = 0;
    size_t next = 0;
    for (size_t i = 0; i < t.Tanks.size(); ++i) {
        if (next < s.removed.size() && s.removed[next] == static_cast<int32_t>(i)) {
            ++next;
            continue;
        }
        t.Tanks[kept++] = t.Tanks[i];
    }
    t.Tanks.resize(kept);
    t.TankCount = static_cast<int32_t>(t.Tanks.size());
}

}  // namespace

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

void MoveTanks() {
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
}

void UpdateTanks() {
    MoveTanks();
    ScanUntilNothingIsRemoved();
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
