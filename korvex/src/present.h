// present.h: how a frame reaches the window: the picture made ready before
// the game's draw procedure runs, then shown scaled and letterboxed.
#pragma once

namespace kvx {

// Readies the picture for the game's draws of one frame.
void BeginPicture();
// Shows the frame drawn since BeginPicture in the window, scaled to fit with
// its aspect kept and black bars on the remaining sides.
void PresentPicture();

}  // namespace kvx
