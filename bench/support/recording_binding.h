// recording_binding.h: the recording engine as the game's engine, bound
// through the game's own LoadEngine, for measuring the game's share of the work.
#pragma once

// Loads the recording engine through LoadEngine, then forgets every engine
// record and the game's state and turns recording off (the engine behaves the
// same, but calls are not kept, so long runs do not grow). False when it does
// not load.
bool BindRecordingEngine();

// Back to a fresh recording engine and game, recording off, then LoadResources
// as the engine's start would call it (the run folder must be the working folder).
void LoadGameOnRecordingEngine();
