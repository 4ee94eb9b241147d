// virtual_game_main.cpp: plays one whole game in virtual time and prints a line
// per round and the outcome; --actions also prints every purchase, sale and move.
//   valdrin-virtual [plain|idle] [seed] [--actions]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "virtual_game.h"

int main(int argc, char** argv) {
    vgame::Player player = vgame::Player::Plain;
    vgame::Report report = vgame::Report::Rounds;
    uint64_t seed = 1;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--actions") == 0) {
            report = vgame::Report::Actions;
        } else if (positional == 0 && (std::strcmp(argv[i], "plain") == 0 || std::strcmp(argv[i], "idle") == 0)) {
            player = argv[i][0] == 'i' ? vgame::Player::Idle : vgame::Player::Plain;
            ++positional;
        } else if (positional <= 1 && argv[i][0] >= '0' && argv[i][0] <= '9') {
            seed = std::strtoull(argv[i], nullptr, 10);
            positional = 2;
        } else {
            std::fprintf(stderr, "usage: %s [plain|idle] [seed] [--actions]\n", argv[0]);
            return 2;
        }
    }
    vgame::Outcome out = vgame::PlayGame(VALDRIN_GAME_DIR, RECORDING_ENGINE_PATH, seed, player, report);
    return out.phase == 3 || out.phase == 4 ? 0 : 1;
}
