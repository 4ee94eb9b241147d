// plain_player.h: a scripted player with a plain strategy a person might
// follow: derricks early, a few strong soldiers that move along the back
// trench to the lanes tanks come down, cartridges before they run out, the
// skills when affordable.
#pragma once

namespace vgame {

// One turn of the plain player while the game is played: at most one action
// (one to three clicks, one per logic tick). False when it had nothing to do,
// so no time passed.
bool PlainPlayerTurn();

}  // namespace vgame
