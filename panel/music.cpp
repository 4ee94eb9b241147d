// music.cpp: the music player. The game loads no song, so there is nothing to
// play: the player keeps only its paused state for the sound switch.
#include "panel/music.h"

namespace {

bool& Paused() {
    static bool paused = false;
    return paused;
}

}  // namespace

void MusicPause() { Paused() = true; }

void MusicResume() { Paused() = false; }

bool MusicPaused() { return Paused(); }

void MusicReset() { Paused() = false; }
