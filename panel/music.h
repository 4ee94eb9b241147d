// music.h: the music player. The game loads no song, so only the paused state
// exists: pause sets it, resume clears it.
#pragma once

void MusicPause();
void MusicResume();
bool MusicPaused();
// Back to the start state (not paused); tests only.
void MusicReset();
