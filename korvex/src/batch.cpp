// batch.cpp: the batch brackets around groups of draws.
//
// SDL itself queues draw calls and hands them to the renderer in call order,
// and on the software renderer one geometry call per batch measured no faster
// than one copy per sprite. So the brackets only
// mark the groups: they change nothing in what is drawn or in which order, and
// nesting or an unmatched end is harmless.
#include "korvex.h"

extern "C" void batch2d_Begin(void) {}

extern "C" void batch2d_End(void) {}
