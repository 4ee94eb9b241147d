// renderer_choice.h: which of SDL's renderers draws the game's window. Owned
// by renderer_choice.cpp, read by the window code in core.cpp.
#pragma once

namespace kvx {

// True on SDL's windowless video drivers (offscreen, dummy).
bool WindowlessVideoDriver();

// Decides, before the window exists and without trying a renderer first,
// whether SDL's software renderer draws the window (true) or its accelerated
// one (false), and sets SDL's hints to match. A render driver named in
// SDL_RENDER_DRIVER is honoured. Otherwise the software renderer is taken on
// a windowless driver and wherever no graphics chip is evident, since an
// accelerated renderer emulated on the processor costs many times as much a
// frame. Needs SDL's video started.
bool ChooseSoftwareRenderer();

#if defined(__linux__) && !defined(__ANDROID__)
// True when folder (/dev/dri) holds a render node (renderD128 ...): the mark
// a graphics driver leaves. A card node alone (card0) may be a display
// controller with nothing to render on.
bool HasRenderNode(const char* folder);
#endif

// The hints that make SDL's software renderer cheap, for a fallback to it
// after the accelerated one could not be made.
void UseSoftwareRendererHints();

}  // namespace kvx
