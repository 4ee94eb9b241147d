// firing_cycle.h: where soldiers fire and derricks pay, once per cycle each.
#pragma once

#include <cstdint>

#include "battlefield/trench_grid.h"

// A soldier's bullet leaves from the middle of its cell, 10 pixels above the
// cell's top edge.
constexpr int32_t MuzzleX(int32_t column) { return CellCentreX(column); }
constexpr int32_t MuzzleY(int32_t row) { return CellY(row) - 10; }

void RunFiringCycle();
