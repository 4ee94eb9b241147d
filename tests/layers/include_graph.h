// include_graph.h: reads every include of the game and its engine and says
// where the layers are crossed the wrong way. From the bottom: the engine
// (korvex/), what every subsystem reads (core/), the battlefield, the command
// panel, the shell. A file may include its own layer and those below it, never
// one above; every include of the game names its folder; and no chain of
// includes between modules (a .h and its .cpp are one module) comes back to
// where it started.
#pragma once

#include <string>
#include <vector>

// The faults found in the tree below root, one readable line each; empty when
// the layers hold.
std::vector<std::string> LayerFaults(const std::string& root);
