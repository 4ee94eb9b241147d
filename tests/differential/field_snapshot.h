// field_snapshot.h: a copy of every record a battlefield pass can touch, and a
// field-by-field comparison of two copies (floats bit for bit) together with
// the engine calls each run made.
#pragma once

#include <string>
#include <vector>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "recording.h"

struct FieldSnapshot {
    GameState game;
    TrenchGridState grid;
    TankState tanks;
    BulletState bullets;
    ExplosionState explosions;
};

// The records as they stand now.
FieldSnapshot TakeSnapshot();
// Puts the records back as they were in the snapshot.
void RestoreSnapshot(const FieldSnapshot& snapshot);

// Every field that differs between the two snapshots and the first place where
// the two call sequences part, one line each ("" when they are the same). At
// most maxLines lines are listed.
std::string Differences(const FieldSnapshot& a, const std::vector<rec::Call>& callsA,
                        const FieldSnapshot& b, const std::vector<rec::Call>& callsB,
                        size_t maxLines = 12);
