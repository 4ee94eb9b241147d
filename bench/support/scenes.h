// scenes.h: game states for the benchmarks, written into the game's own
// records: the heavy battle scene, and seeded battlefields of growing load for
// the logic tick. Every builder needs the game's procedure variables bound and
// LoadResources done (the trench cells' widgets and the shop must exist), and
// each one starts from the state LoadResources left.
#pragma once

#include <cstdint>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"

// The round of every bench battlefield: tanks spawned in it have 30 life.
constexpr int32_t BenchRound = 20;
// The CycleTick a battlefield is left at; the next logic tick runs cycle tick
// BenchCycleTick + 1, and every sixth cell acts in it.
constexpr int32_t BenchCycleTick = 40;

// The heavy scene's counts.
constexpr int32_t HeavyTanks = 30;
constexpr int32_t HeavyBullets = 300;
constexpr int32_t HeavyExplosions = 10;
constexpr uint64_t HeavySeed = 1917;

// Play started as the start button does, then all 36 trench cells bought
// through the shop's own buttons (two soldiers to every derrick, grades drawn
// from seed), each cell's FirePhase then set so that every sixth cell acts in
// the next tick and the others later in the cycle.
void OccupyAllCells(uint64_t seed);

struct BattlefieldLoad {
    int32_t tanks = 0;
    int32_t bullets = 0;
    uint64_t seed = 1;
    // false: bullets that are not inside a tank fly in its lane below it, so
    // the more tanks crowd the lanes, the more bullets hit one. true: those
    // bullets fly in the gaps between the lanes, where no tank can be, so one
    // bullet in four hits at every load and the work grows with the load alone.
    bool evenHits = false;
};

// A battlefield in play at BenchRound: all cells occupied (OccupyAllCells),
// load.tanks tanks in random lanes at random heights from the top edge down to
// the trenches (none escapes in the next tick), load.bullets bullets of
// random soldier grades: a quarter inside a random tank's box, the others in
// that tank's lane between it and the trenches (with no tanks, anywhere in
// the lanes). No explosions; enough cartridges and lives for any tick.
// The same load and seed always give the same records.
void BuildBattlefield(const BattlefieldLoad& load);

// The heavy scene of a frame: a battlefield of HeavyTanks tanks spread evenly
// over the lanes and the screen and HeavyBullets bullets (one in three
// drifting, so drawn rotated), HeavyExplosions explosions at every stage, a
// soldier selected (its panel and move arrows shown) and the pointer's
// description of the first shop button shown.
void BuildHeavyScene();

// The records a logic tick changes, to put a battlefield back before every
// measured tick.
struct BattlefieldSnapshot {
    GameState game;
    TrenchGridState grid;
    TankState tanks;
    BulletState bullets;
    ExplosionState explosions;
};
BattlefieldSnapshot TakeSnapshot();
void RestoreSnapshot(const BattlefieldSnapshot& snapshot);
