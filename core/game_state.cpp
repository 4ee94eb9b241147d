// game_state.cpp: the shared game variables.
#include "core/game_state.h"

GameState& Game() {
    static GameState s;
    return s;
}
