// log.cpp: the engine's log: one line per entry on standard error.
#include <cstdarg>
#include <cstdio>

#include "engine_internal.h"
#include "korvex.h"

namespace kvx {

void Log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::fputs("korvex: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

}  // namespace kvx

extern "C" void log_Add(const char* text, int32_t flags) {
    if (text == nullptr) text = "";
    if (flags & 1) {
        std::fprintf(stderr, "[%9.3f] %s\n", SDL_GetTicks64() / 1000.0, text);
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
}
