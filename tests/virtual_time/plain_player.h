// plain_player.h: a scripted player with a plain strategy a person might
// follow: derricks early, two soldiers that walk along the back trench to the
// lanes tanks come down, the veterans skill, more derricks, another soldier
// when they fall behind, cartridges before they run out, the other skills when
// money piles up.
#pragma once

#include <cstdint>

namespace vgame {

// What the player remembers between turns.
struct PlainPlayer {
    uint64_t nextGunnerMs = 0;  // virtual time before which no other soldier is bought
};

// One turn of the plain player while the game is played: at most one action
// (one to three clicks, one per logic tick). False when it had nothing to do,
// so no time passed.
bool PlainPlayerTurn(PlainPlayer& player);

}  // namespace vgame
