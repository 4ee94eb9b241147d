// gpu_windows.h: where Direct3D runs on Windows. Owned by gpu_windows.cpp,
// read by the renderer choice.
#pragma once

namespace kvx {

// True when SDL's accelerated renderer would be emulated on the processor:
// Windows' Basic Render Driver, no usable Direct3D, or Wine on a host with no
// graphics driver (or Mesa told to run in software). Then SDL's software
// renderer is the cheaper one.
bool AcceleratedRendererOnProcessor();

}  // namespace kvx
