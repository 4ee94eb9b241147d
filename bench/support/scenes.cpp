// scenes.cpp: the benchmarks' battlefields, bought and placed through the
// game's own records and event procedures.
#include "scenes.h"

#include "battlefield/firing_cycle.h"
#include "core/engine/binding.h"
#include "core/money.h"
#include "core/random.h"
#include "panel/briefing.h"
#include "panel/shop.h"
#include "shell/startup.h"

namespace {

constexpr float TankSize = 48;
constexpr float SpawnY = -48;
constexpr float LowestTankY = 700;  // escape is past 720: nobody escapes in the next tick
constexpr float BulletStartY = MuzzleY(0); // where the front row fires from
constexpr int32_t ActingShare = 6;  // every sixth cell acts in the next tick
constexpr int32_t PlentyOfMoney = 1000000;
constexpr int32_t PlayMoney = 5000;

// The scene's own generator (splitmix64), so that building a battlefield
// leaves the game's shared generator alone and gives the same records on
// every machine.
struct SceneRandom {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int32_t Below(int32_t n) { return n <= 1 ? 0 : static_cast<int32_t>(Next() % uint64_t(n)); }
    float Between(float low, float high) {
        return low + (high - low) * static_cast<float>(Next() >> 40) / float(1ull << 24);
    }
};

void StartPlay() {
    if (Game().GamePhase == PhaseBriefing) StartButtonEvent(Briefing().StartButton, KVX_EVENT_CLICK);
}

Tank MakeTank(uint8_t lane, float y, SceneRandom& random) {
    Tank tank;
    tank.Life = static_cast<float>(BenchRound + 10);
    tank.Speed = static_cast<float>(BenchRound / 200.0 + 0.2);
    tank.Lane = lane;
    tank.X = static_cast<float>(CellX(lane));
    tank.Y = y;
    tank.Frame = 1 + random.Below(4);
    tank.FrameTicks = random.Below(16);
    return tank;
}

// A random soldier's cell (the grid is fully occupied, two thirds soldiers).
const TrenchCell& RandomSoldier(SceneRandom& random) {
    auto& grid = TrenchGrid();
    for (;;) {
        const TrenchCell& cell =
            grid.Trenches[random.Below(TrenchRows)][random.Below(TrenchColumns)];
        if (IsSoldier(cell)) return cell;
    }
}

// A bullet of a random soldier, as the firing cycle makes it, inside the
// tank's box (strictly, with room for one tick of movement) or in its lane
// between it and the trenches.
Bullet MakeBullet(const Tank* tank, SceneRandom& random, bool evenHits = false) {
    const TrenchCell& soldier = RandomSoldier(random);
    Bullet bullet;
    bullet.Damage = soldier.Damage + soldier.Experience;
    bullet.Speed = soldier.SpeedOrIncome;
    bullet.Frame = static_cast<uint8_t>(1 + random.Below(9));
    if (tank == nullptr) {
        const int lane = random.Below(LaneCount);
        bullet.X = static_cast<float>(CellX(lane)) + TankSize / 2;
        bullet.Y = random.Between(0, BulletStartY);
        return bullet;
    }
    const float under = tank->Y + TankSize;
    if (random.Below(4) == 0 || under >= BulletStartY) {
        bullet.X = tank->X + random.Between(4, TankSize - 4);
        bullet.Y = tank->Y + random.Between(6, TankSize - 4);
    } else {
        // A gap between two lanes starts 6 pixels right of a tank's box.
        bullet.X = evenHits ? tank->X + TankSize + 6 : tank->X + TankSize / 2;
        bullet.Y = random.Between(under, BulletStartY);
    }
    return bullet;
}

void SetBattlefieldFigures() {
    auto& g = Game();
    g.Round = BenchRound;
    g.RoundCycles = 0;
    g.CycleTick = BenchCycleTick;
    g.Lives = 1000000;
    g.Cartridges = 1000000;
}

void ClearMovingThings() {
    auto& t = TankField();
    auto& b = BulletField();
    auto& e = ExplosionField();
    t.Tanks.clear();
    t.TankCount = 0;
    b.Bullets.clear();
    b.BulletCount = 0;
    e.Explosions.clear();
    e.ExplosionCount = 0;
}

void FinishTanks() {
    auto& t = TankField();
    t.TankCount = static_cast<int32_t>(t.Tanks.size());
    RebuildLanes();
}

}  // namespace

void OccupyAllCells(uint64_t seed) {
    auto& g = Game();
    auto& grid = TrenchGrid();
    auto& shop = Shop();
    SceneRandom random{seed};
    StartPlay();
    RandomSeedFixed(seed);
    g.Money = PlentyOfMoney;
    ChangeMoney(0);
    for (int32_t row = 0; row < TrenchRows; ++row) {
        for (int32_t column = 0; column < TrenchColumns; ++column) {
            const int index = row * TrenchColumns + column;
            TrenchCell& cell = grid.Trenches[row][column];
            if (IsOccupied(cell)) ClearCell(row, column);
            // Selecting the empty cell, then its button, as a player buys.
            ClearSelection();
            TrenchCellEvent(cell.Widget, KVX_EVENT_CLICK);
            const int grade = random.Below(4);
            const bool derrick = index % 3 == 2;
            if (derrick) {
                DerrickButtonEvent(shop.DerrickButton[grade], KVX_EVENT_CLICK);
            } else {
                SoldierButtonEvent(shop.SoldierButton[grade], KVX_EVENT_CLICK);
            }
            cell.FirePhase = index % ActingShare == 0
                                 ? BenchCycleTick + 1
                                 : (BenchCycleTick + 2 + random.Below(CycleLength - 2)) % CycleLength;
        }
    }
    ClearSelection();
    g.Money = PlayMoney;
    ChangeMoney(0);
}

void BuildBattlefield(const BattlefieldLoad& load) {
    auto& t = TankField();
    auto& b = BulletField();
    OccupyAllCells(load.seed);
    SetBattlefieldFigures();
    ClearMovingThings();
    SceneRandom random{load.seed ^ 0xB011E75ull};
    for (int32_t i = 0; i < load.tanks; ++i) {
        const auto lane = static_cast<uint8_t>(random.Below(LaneCount));
        t.Tanks.push_back(MakeTank(lane, random.Between(SpawnY, LowestTankY), random));
    }
    FinishTanks();
    for (int32_t i = 0; i < load.bullets; ++i) {
        const Tank* tank = t.Tanks.empty() ? nullptr : &t.Tanks[random.Below(t.TankCount)];
        b.Bullets.push_back(MakeBullet(tank, random, load.evenHits));
    }
    b.BulletCount = static_cast<int32_t>(b.Bullets.size());
}

void BuildHeavyScene() {
    auto& g = Game();
    auto& t = TankField();
    auto& b = BulletField();
    auto& e = ExplosionField();
    OccupyAllCells(HeavySeed);
    SetBattlefieldFigures();
    ClearMovingThings();
    SceneRandom random{HeavySeed};
    const float rowStep = (LowestTankY - SpawnY) / HeavyTanks;
    for (int32_t i = 0; i < HeavyTanks; ++i) {
        t.Tanks.push_back(MakeTank(static_cast<uint8_t>(i % LaneCount), SpawnY + rowStep * i, random));
    }
    FinishTanks();
    for (int32_t i = 0; i < HeavyBullets; ++i) {
        Bullet bullet = MakeBullet(&t.Tanks[random.Below(t.TankCount)], random);
        if (i % 3 == 0) {
            // Cover fire's drift: sideways toward a neighbour lane, drawn tilted.
            const bool right = random.Below(2) == 0;
            bullet.Drift = right ? 32 : -32;
            bullet.Angle = right ? 10 : 350;
        }
        b.Bullets.push_back(bullet);
    }
    b.BulletCount = static_cast<int32_t>(b.Bullets.size());
    for (int32_t i = 0; i < HeavyExplosions; ++i) {
        const Tank& near = t.Tanks[random.Below(t.TankCount)];
        e.Explosions.push_back(Explosion{near.X, near.Y + TankSize, static_cast<uint8_t>(1 + i % 6)});
    }
    e.ExplosionCount = static_cast<int32_t>(e.Explosions.size());
    // The first cell always holds a soldier (every third cell from the third is a derrick).
    TrenchCellEvent(TrenchGrid().Trenches[0][0].Widget, KVX_EVENT_CLICK);
    g.InfoTopic = 1;
}

BattlefieldSnapshot TakeSnapshot() {
    return BattlefieldSnapshot{Game(), TrenchGrid(), TankField(), BulletField(), ExplosionField()};
}

void RestoreSnapshot(const BattlefieldSnapshot& snapshot) {
    Game() = snapshot.game;
    TrenchGrid() = snapshot.grid;
    TankField() = snapshot.tanks;
    BulletField() = snapshot.bullets;
    ExplosionField() = snapshot.explosions;
}
