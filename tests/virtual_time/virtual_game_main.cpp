// virtual_game_main.cpp: plays one whole game in virtual time and prints a line
// per round and the outcome.
//   valdrin-virtual [plain|idle] [seed]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "virtual_game.h"

int main(int argc, char** argv) {
    vgame::Player player = vgame::Player::Plain;
    if (argc > 1 && std::strcmp(argv[1], "idle") == 0) player = vgame::Player::Idle;
    else if (argc > 1 && std::strcmp(argv[1], "plain") != 0) {
        std::fprintf(stderr, "usage: %s [plain|idle] [seed]\n", argv[0]);
        return 2;
    }
    uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    vgame::Outcome out = vgame::PlayGame(VALDRIN_GAME_DIR, RECORDING_ENGINE_PATH, seed, player, true);
    return out.phase == 3 || out.phase == 4 ? 0 : 1;
}
