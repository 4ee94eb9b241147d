// recording_internal.h: the state of the recording engine, shared by its
// engine procedures (recording_engine.cpp) and its control API
// (recording_control.cpp). Everything lives in one record reached as
// `auto& s = rec::detail::State();`.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "recording.h"

// The opaque handle types of korvex.h. A handle carries the generation of the
// state that made it, so a handle kept across rec::Reset reads as none (id 0)
// instead of naming an unrelated new object.
struct kvx_texture {
    int id = 0;
    uint32_t generation = 0;
};
struct kvx_widget {
    int id = 0;
    uint32_t generation = 0;
};

namespace rec::detail {

struct TimerSlot {
    std::unique_ptr<kvx_timer> record;
    kvx_proc proc = nullptr;
    uint32_t interval = 0;  // as given to timer_Add
    uint64_t previousDue = 0;  // virtual time of the last call, or of timer_Add
};

struct FontSlot {
    kvx_font font = {0, nullptr};
    kvx_texture* pages[1] = {nullptr};
    int id = 0;
};

// A widget event waiting for the next gui_Calc.
struct QueuedEvent {
    kvx_widget* widget = nullptr;  // null: a click at (x, y)
    int32_t code = 0;
    float x = 0, y = 0;
};

struct EngineState {
    uint32_t generation = 1;
    bool recording = true;
    std::vector<Call> calls;

    std::vector<TextureInfo> textures;  // textures[id - 1]
    std::vector<WidgetInfo> widgets;    // widgets[id - 1]
    std::deque<std::unique_ptr<kvx_texture>> textureHandles;
    std::deque<std::unique_ptr<kvx_widget>> widgetHandles;
    std::vector<kvx_widget*> widgetById;  // widgetById[id - 1]
    std::deque<std::unique_ptr<FontSlot>> fonts;
    std::vector<TimerSlot> timers;
    std::vector<std::unique_ptr<uint8_t[]>> memoryBlocks;  // from mem_LoadFromFile and mem_Get

    kvx_proc loadProc = nullptr;
    kvx_proc drawProc = nullptr;
    void (*mainLoop)() = nullptr;
    int32_t framesPerSecond = 60;

    uint64_t now = 0;
    bool stopRequested = false;
    uint64_t stopCount = 0;  // engine_stop calls, so AdvanceTime sees one made during it

    std::set<int32_t> keysPressed;
    bool buttonsDown[3] = {false, false, false};

    std::vector<QueuedEvent> events;
    bool pointerSet = false;
    float pointerX = -1, pointerY = -1;
    bool inGuiCalc = false;
};

EngineState& State();

// Appends one call to the record (when recording is on).
void Record(const char* name, std::initializer_list<double> num, const char* text = nullptr);

int TextureIdOf(const kvx_texture* texture);
int WidgetIdOf(const kvx_widget* widget);
int FontIdOf(const kvx_font* font);
WidgetInfo* LiveWidget(const kvx_widget* widget);  // null for none or a stale handle
kvx_texture* NewTexture(const TextureInfo& info);   // fills in the id
kvx_widget* TopmostWidgetAt(float x, float y);

}  // namespace rec::detail
