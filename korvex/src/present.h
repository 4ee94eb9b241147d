// present.h: how a frame reaches the window: the picture made ready before
// the game's draw procedure runs, then shown scaled and letterboxed.
#pragma once

namespace kvx {

// Readies the picture for the game's draws of one frame.
void BeginPicture();
// Shows the frame drawn since BeginPicture in the window, scaled to fit with
// its aspect kept and black bars on the remaining sides.
void PresentPicture();

// Destroys the texture the picture is shown through while its renderer is
// still alive; it is made again at the next frame. To be called before the
// renderer is destroyed or replaced.
void ReleaseDeviceTextures();

}  // namespace kvx
