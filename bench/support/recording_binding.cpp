// recording_binding.cpp: the recording engine loaded by path, as the game loads any engine.
#include "recording_binding.h"

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/random.h"
#include "recording.h"
#include "shell/game_reset.h"
#include "shell/startup.h"

bool BindRecordingEngine() {
    if (!LoadEngine(RECORDING_ENGINE_PATH, false)) return false;
    rec::Reset();
    rec::SetRecording(false);
    ResetAllGameState();
    return true;
}

void LoadGameOnRecordingEngine() {
    rec::Reset();
    rec::SetRecording(false);
    ResetAllGameState();
    RandomSeedFixed(1);
    LoadResources();
}
