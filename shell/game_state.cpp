// game_state.cpp: the shared game variables, and putting every module's
// record back to its start value.
#include "game_state.h"

#include "briefing.h"
#include "bullets.h"
#include "explosions.h"
#include "music.h"
#include "scenery.h"
#include "shop.h"
#include "skills.h"
#include "tanks.h"
#include "trench_grid.h"

GameState& Game() {
    static GameState s;
    return s;
}

void ResetAllGameState() {
    Game() = {};
    TrenchGrid() = {};
    TankField() = {};
    BulletField() = {};
    ExplosionField() = {};
    Scenery() = {};
    Shop() = {};
    Skills() = {};
    Briefing() = {};
    MusicReset();
}
