// recording_binding.cpp: the recording engine loaded by path, as the game loads any engine.
#include "recording_binding.h"

#include "binding.h"
#include "game_state.h"
#include "random.h"
#include "recording.h"
#include "startup.h"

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
