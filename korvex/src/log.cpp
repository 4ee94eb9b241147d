// log.cpp: the engine's log: one line per entry on standard error.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine_internal.h"
#include "korvex.h"

namespace kvx {
namespace {

// One write per line, so that lines from the game and the engine never mix.
void WriteLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void LogRelease() {
    WriteLine("korvex: Valdrin " KVX_RELEASE_VERSION "\n");
}

void Log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line = "korvex: ";
    if (length > 0) {
        const size_t prefix = line.size();
        line.resize(prefix + static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data() + prefix, static_cast<size_t>(length) + 1, format, args);
        line.resize(prefix + static_cast<size_t>(length));
    }
    va_end(args);
    line += '\n';
    WriteLine(line);
}

}  // namespace kvx

// flags 1: the line starts with the seconds since SDL started its clock.
extern "C" void log_Add(const char* text, int32_t flags) {
    std::string line;
    if (flags & 1) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "[%9.3f] ", SDL_GetTicks64() / 1000.0);
        line = prefix;
    }
    line += text != nullptr ? text : "";
    line += '\n';
    kvx::WriteLine(line);
}
