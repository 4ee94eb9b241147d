// fatal.cpp: the game's one way to stop on bad input.
#include "core/fatal.h"

#include <cstdlib>

#include "core/engine/os.h"

void FatalError(const char* text) {
    OsErrorBox(text, "Error");
    std::exit(1);
}
