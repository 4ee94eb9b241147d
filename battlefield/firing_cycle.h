// firing_cycle.h: where soldiers fire and derricks pay, once per cycle each.
#pragma once

void RunFiringCycle();
