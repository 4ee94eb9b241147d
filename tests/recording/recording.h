// recording.h: control of the recording engine, a stand-in engine built from
// korvex.h that opens no window. It records every engine call, lets a test fire
// timers and deliver widget events, and reads back what a frame drew. Tests and
// the virtual-time runner link it directly and also load it through LoadEngine;
// both reach the same single copy of its state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "korvex.h"

namespace rec {

// One recorded engine call.
struct Call {
    std::string name;         // procedure name, "spr_sDraw"
    std::vector<double> num;  // numeric arguments in order; a handle argument is its id (0 for null)
    std::string text;         // the text argument, if the procedure takes one
};
// How the arguments are recorded, where it is not plain:
// - a procedure pointer is 1 (given) or 0 (null); a kvx_memory argument is not
//   recorded (tex_LoadFromMemory's data shows in its TextureInfo);
// - a font is its id (FontId);
// - text_DrawInRectEx records the rectangle's X, Y, W, H in place of its pointer;
// - tex_SetFrameSize records the texture's id, then width and height;
// - tex_LoadFromMemory, font_LoadFromMemory, gui_AddImage and gui_AddCheckBox
//   add the id of the object they made (0 for none) after their arguments.

struct TextureInfo {
    int id = 0;              // 1, 2, ... in creation order
    int width = 0, height = 0;      // from the PNG header (0 if the data is not a PNG)
    int frameWidth = 0, frameHeight = 0;  // 0 until tex_SetFrameSize
    uint32_t dataSize = 0;
    uint64_t dataHash = 0;   // FNV-1a of the image bytes: compare with HashBytes
    uint32_t transparent = 0, flags = 0;
};

struct WidgetInfo {
    int id = 0;                 // 1, 2, ... in creation order
    bool checkBox = false;
    int texture = 0;            // texture id, 0 for none
    float x = 0, y = 0, w = 0, h = 0;
    int alpha = 0;
    bool visible = false, enabled = false, checked = false;
    kvx_event_proc proc = nullptr;
    std::string caption;
};

// Forgets everything: calls, timers, textures, widgets, fonts, input, clock,
// the registered procedures and the stop request.
void Reset();

// Recorded calls since the last Reset or ClearCalls.
const std::vector<Call>& Calls();
void ClearCalls();
std::vector<Call> CallsNamed(const std::string& name);
// The calls as text lines, "name arg arg ... \"text\"", for readable failures.
std::string Dump(const std::vector<Call>& calls);

// Handles and their ids.
int TextureId(const kvx_texture* texture);
int WidgetId(const kvx_widget* widget);
TextureInfo Texture(int id);
WidgetInfo Widget(const kvx_widget* widget);
WidgetInfo WidgetById(int id);
int WidgetCount();
int TextureCount();
uint64_t HashBytes(const void* data, uint32_t size);
kvx_widget* WidgetHandle(int id);   // null when there is no such widget
int FontId(const kvx_font* font);   // 1, 2, ... in creation order, 0 for none
int FontCount();

// The procedures the game registered.
kvx_proc LoadProcedure();
kvx_proc DrawProcedure();
// Calls the draw procedure once and returns the calls it made (they stay recorded too).
std::vector<Call> DrawOneFrame();

// Timers, in creation order.
int TimerCount();
kvx_timer* TimerRecord(int index);
kvx_proc TimerProcedure(int index);
uint32_t TimerInterval(int index);  // the interval given to timer_Add
void FireTimer(int index);          // calls its procedure once, now
// Virtual time: advances the engine clock by ms, calling every timer whose due
// time passes, in due-time order (ties by creation order). Each timer's next
// call is due one Interval after the previous due time, with the Interval as
// it stands when that call comes due: a rewrite between two calls moves the
// next call, a rewrite inside its own callback sets the period that follows.
// A new timer's first call is due one Interval after its creation.
// Stops early, after the callback in which it happened, once engine_stop is called
// (during this advance: a stop made before it does not hold the clock).
void AdvanceTime(uint64_t ms);
uint64_t Now();                     // virtual milliseconds since Reset
bool StopRequested();               // engine_stop was called

// Input seen by key_Press and mouse_Down until the game clears it
// (key_ClearState forgets the keys, mouse_ClearState releases the buttons).
void PressKey(int32_t key);
void SetMouseButton(int32_t button, bool down);

// Widget events, delivered by the next gui_Calc like the real engine would:
// only to visible, enabled widgets.
void QueueEvent(kvx_widget* widget, int32_t code);  // straight to this widget
// A left click at a screen position: gui_Calc delivers code 3 to the topmost
// (last created) visible, enabled widget containing the point, if any.
void QueueClickAt(float x, float y);
// The pointer at a screen position: every gui_Calc delivers code 0 to the
// topmost visible, enabled widget under it. Negative coordinates: no pointer.
// A widget holds the points from its left and top edges up to, not including,
// its right and bottom edges. Each gui_Calc first gives code 0 to the widget
// under the pointer, then delivers the queued events in order.
void SetPointer(float x, float y);
// What the next gui_Calc would click at (x, y): the widget, or null.
kvx_widget* WidgetAt(float x, float y);

// The value engine_output(700) reports.
void SetFramesPerSecond(int32_t fps);
// When set, engine_start calls the load procedure and then this instead of
// returning at once; it plays the part of the engine's main loop.
void SetMainLoop(void (*loop)());
// Recording on (the default after Reset) or off, for long runs that read only
// the game state; the engine behaves the same either way.
void SetRecording(bool on);

}  // namespace rec
