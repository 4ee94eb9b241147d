// binding.h: the engine's procedures as variables of the same names, filled by
// LoadEngine from the library at start-up. Game code calls them as eng::name.
// They live in a namespace so that they never bind to the engine's exports.
#pragma once

#include "korvex.h"

namespace eng {
#define KVX_DECLARE_VARIABLE(ret, name, params) inline kvx_##name##_fn name = nullptr;
KVX_PROCS(KVX_DECLARE_VARIABLE)
#undef KVX_DECLARE_VARIABLE
}  // namespace eng

// Handle of the loaded library; null until LoadEngine succeeds. Never released.
extern void* EngineLibrary;

// Loads the library at path and looks up all 245 engine procedure names, in
// their fixed order, into the variables of the same names. A name the library
// lacks leaves its variable empty. On failure shows "Error while loading
// Korvex Engine" when showError is true, and returns false.
bool LoadEngine(const char* path, bool showError);

// The first procedure the game calls that the loaded library lacks, or null
// when it has them all.
const char* FirstMissingCalledProcedure();
