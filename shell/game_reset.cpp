// game_reset.cpp: putting every module's record back to its start value. It sits
// at the top because it names every subsystem.
#include "shell/game_reset.h"

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/scenery.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "panel/briefing.h"
#include "panel/music.h"
#include "panel/shop.h"
#include "panel/skills.h"
#include "shell/wiring.h"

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
    ConnectSubsystems();
}
