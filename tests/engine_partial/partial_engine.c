/* partial_engine.c: an engine library with the engine_* and wnd_* procedures
 * the game calls and nothing after them, so the first procedure missing in the
 * binding's order is mem_Get. It also exports one procedure the game binds and
 * never calls, under its odd export name, to show that such names are bound. */
#define KVX_IMPLEMENTATION
#include "korvex.h"

void engine_device(int32_t kind, kvx_proc proc) { (void)kind, (void)proc; }
void engine_start(int32_t parent, int32_t flags) { (void)parent, (void)flags; }
void engine_stop(void) {}
void engine_disable(uint32_t options) { (void)options; }
int32_t engine_output(int32_t query) { (void)query; return 0; }
void wnd_SetCaption(const char *text) { (void)text; }
void wnd_ShowCursor(int32_t show) { (void)show; }

KVX_EXPORT void col2d_PointInriangle(void) {}
