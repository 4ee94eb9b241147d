// run_folder.h: the run folder (build/game) as the working folder, as the game
// makes its own folder the working folder, so "data/data.pak" and the font
// file are found. VALDRIN_GAME_DIR is given by the build.
#pragma once

#include <unistd.h>

#include <cstdio>

inline bool EnterRunFolder() {
    if (chdir(VALDRIN_GAME_DIR) == 0) return true;
    std::perror("cannot enter the run folder " VALDRIN_GAME_DIR);
    return false;
}
