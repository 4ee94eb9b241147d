// recording_engine.cpp: every procedure of korvex.h as the recording engine
// implements it: each call is recorded (numbers in argument order, handles as
// their ids, the text argument as text); files, memory, timers, input and
// widgets behave as korvex.h documents, without a window; drawing is only
// recorded.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "recording_internal.h"

using rec::detail::Record;
using rec::detail::State;
using rec::detail::TextureIdOf;
using rec::detail::WidgetIdOf;
using rec::detail::FontIdOf;

namespace {

// A procedure pointer goes into the record as 1 or 0, set or null. The address itself can change
// from run to run, so a dump holding it could not be compared with fixed text.
double Num(const void* p) { return p ? 1 : 0; }

// Width and height from a PNG's IHDR chunk, or 0, 0 when the data is not a PNG.
void PngSize(const uint8_t* data, uint32_t size, int& width, int& height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Zeroed first, so the early return below already reports 0, 0.
    width = height = 0;
    // The length test must come first: the comparisons read up to byte 15 and the sizes up to byte
    // 23. The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk type and 4 each for width
    // and height.
    if (size < 24 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return;
    // PNG stores its integers with the high byte first: 00 00 01 2C gives 1 << 8 | 44 = 300. Each
    // byte is widened to unsigned before the shift, so a high byte of 0x80 or more never shifts
    // into the sign bit of an int.
    auto be32 = [](const uint8_t* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    width = int(be32(data + 16));
    height = int(be32(data + 20));
}

// The block comes back zero-filled, because make_unique value-initialises arrays. The engine state
// owns it and drops it when Reset replaces the state, so the pointer is good until then; growth of
// the table moves only the owning pointers, not the blocks.
uint8_t* NewBlock(uint32_t size) {
    auto& s = State();
    // One spare byte so that an empty block still has an address.
    s.memoryBlocks.push_back(std::make_unique<uint8_t[]>(size_t(size) + 1));
    return s.memoryBlocks.back().get();
}

// Three tables grow together here: widgets, widgetHandles and widgetById. The lookups by id use id
// - 1 as the index into them, so an entry added to one but not the others would make ids name the
// wrong widget.
kvx_widget* NewWidget(const rec::WidgetInfo& info) {
    auto& s = State();
    rec::WidgetInfo stored = info;
    // Ids start at 1, which leaves 0 free to mean no widget.
    stored.id = int(s.widgets.size()) + 1;
    s.widgets.push_back(stored);
    s.widgetHandles.push_back(std::make_unique<kvx_widget>());
    kvx_widget* handle = s.widgetHandles.back().get();
    handle->id = stored.id;
    // WidgetIdOf compares this stamp with the current state's and reads the handle as 0 once Reset
    // has raised the number.
    handle->generation = s.generation;
    s.widgetById.push_back(handle);
    return handle;
}

// Hands one event to a widget; a check box toggles before its click arrives.
void Deliver(kvx_widget* widget, int32_t code) {
    rec::WidgetInfo* info = rec::detail::LiveWidget(widget);
    // Tested before the toggle below, so a click on a hidden or disabled check box leaves its
    // checked state alone.
    if (!info || !info->visible || !info->enabled) return;
    if (info->checkBox && code == KVX_EVENT_CLICK) info->checked = !info->checked;
    // Copied first: the procedure may create widgets and move the table.
    kvx_event_proc proc = info->proc;
    if (proc) proc(widget, code);
}

}  // namespace

extern "C" {

// Each of the two kinds holds one procedure: a second registration replaces the first and null
// removes it. Any other kind is recorded and otherwise ignored.
void engine_device(int32_t kind, kvx_proc proc) {
    Record("engine_device", {double(kind), Num(reinterpret_cast<const void*>(proc))});
    auto& s = State();
    if (kind == KVX_DEVICE_LOAD) s.loadProc = proc;
    if (kind == KVX_DEVICE_DRAW) s.drawProc = proc;
}

// Runs the load procedure, then the main loop if the test set one, and returns to the caller. The
// draw procedure is not called from here; a test runs it through DrawOneFrame.
void engine_start(int32_t parent, int32_t flags) {
    Record("engine_start", {double(parent), double(flags)});
    auto& s = State();
    if (s.loadProc) s.loadProc();
    if (s.mainLoop) s.mainLoop();
}

void engine_stop(void) {
    Record("engine_stop", {});
    auto& s = State();
    // The flag stays up until Reset, so by itself it cannot tell a new stop from an old one. The
    // count can: after one stop, a later AdvanceTime starts from 1 and ends early only when it
    // reads 2.
    s.stopRequested = true;
    s.stopCount++;
}

void engine_disable(uint32_t options) { Record("engine_disable", {double(options)}); }

// The frame rate is whatever the test set and is not measured; every other query answers 0.
int32_t engine_output(int32_t query) {
    Record("engine_output", {double(query)});
    return query == KVX_OUTPUT_FPS ? State().framesPerSecond : 0;
}

void wnd_SetCaption(const char* text) { Record("wnd_SetCaption", {}, text); }

void wnd_ShowCursor(int32_t show) { Record("wnd_ShowCursor", {double(show)}); }

void scr_SetOptions(int32_t width, int32_t height, int32_t vsync, int32_t fullscreen,
                    int32_t reserved) {
    Record("scr_SetOptions",
           {double(width), double(height), double(vsync), double(fullscreen), double(reserved)});
}

// The caller gets the timer's own record and may rewrite Interval or Active at any time, since the
// scheduler reads both afresh at each step. The record sits in its own allocation, so the pointer
// stays good when the timer table grows.
kvx_timer* timer_Add(kvx_proc proc, uint32_t interval) {
    Record("timer_Add", {Num(reinterpret_cast<const void*>(proc)), double(interval)});
    auto& s = State();
    rec::detail::TimerSlot slot;
    slot.record = std::make_unique<kvx_timer>();
    slot.record->Active = 1;
    slot.record->Interval = interval;
    slot.proc = proc;
    // A second copy that later writes to the record do not touch; TimerInterval reports this one.
    slot.interval = interval;
    // The first call is due one interval after this moment. Inside a timer callback the clock
    // stands at the time of that call, so a 5 ms timer added at 12 first runs at 17.
    slot.previousDue = s.now;
    s.timers.push_back(std::move(slot));
    return s.timers.back().record.get();
}

// Reading leaves the key in the set, so repeated queries in one frame agree.
int32_t key_Press(int32_t key) {
    Record("key_Press", {double(key)});
    return State().keysPressed.count(key) ? 1 : 0;
}

void key_ClearState(void) {
    Record("key_ClearState", {});
    State().keysPressed.clear();
}

int32_t mouse_Down(int32_t button) {
    Record("mouse_Down", {double(button)});
    // buttonsDown has three entries; this keeps a stray number from indexing outside them.
    if (button < 0 || button > 2) return 0;
    return State().buttonsDown[button] ? 1 : 0;
}

void mouse_ClearState(void) {
    Record("mouse_ClearState", {});
    // A button set by the test counts as one press: it is seen until the game
    // clears the input, like a key.
    for (bool& down : State().buttonsDown) down = false;
}

void log_Add(const char* text, int32_t flags) { Record("log_Add", {double(flags)}, text); }

// The result is emptied before anything can fail, so each early return after that leaves a memory
// with no data. mem_Read then returns 0 for it, and the texture and font loaders return null.
void mem_LoadFromFile(kvx_memory* mem, const char* path) {
    Record("mem_LoadFromFile", {}, path);
    if (!mem) return;
    mem->Memory = nullptr;
    mem->Size = 0;
    mem->Position = 0;
    if (!path) return;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "recording engine: cannot read %s\n", path);
        return;
    }
    // One read of the whole file: the game reads its pack afresh for every
    // texture, so this runs some forty times per load.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // Catches an empty file, a tellg failure (-1) and a size above 2^31 - 1 alike, before the
    // narrowing to 32 bits.
    if (size <= 0 || size > 0x7fffffff) return;
    uint8_t* block = NewBlock(uint32_t(size));
    // The caller's record is filled in only after the full read succeeds; a short read leaves it
    // empty, and the block simply stays with the engine state.
    if (!file.read(reinterpret_cast<char*>(block), size)) return;
    mem->Memory = block;
    mem->Size = uint32_t(size);
}

// The bytes are zero and remain owned by the engine state. A size of 0 still yields a non-null
// address, thanks to the spare byte in NewBlock.
void mem_Get(void** data, uint32_t size) {
    Record("mem_Get", {double(size)});
    if (!data) return;
    *data = NewBlock(size);
}

// Mode 0 counts from the start, 1 backwards from the end, 2 from the current position; another
// mode keeps the position. With 10 bytes, offset 4 in mode 1 gives 6. The result is clamped to
// 0..Size, where Size itself is allowed and means nothing is left to read.
uint32_t mem_Seek(kvx_memory* mem, int32_t offset, int32_t mode) {
    Record("mem_Seek", {double(offset), double(mode)});
    if (!mem) return 0;
    // Signed 64-bit arithmetic lets the position go below zero before the clamp: 5 with offset -6
    // becomes -1 and then 0, where unsigned 32-bit arithmetic would wrap to a huge value and clamp
    // to the end.
    int64_t position = mem->Position;
    if (mode == 0) position = offset;
    else if (mode == 1) position = int64_t(mem->Size) - offset;
    else if (mode == 2) position = int64_t(mem->Position) + offset;
    if (position < 0) position = 0;
    if (position > int64_t(mem->Size)) position = mem->Size;
    mem->Position = uint32_t(position);
    return mem->Position;
}

uint32_t mem_Read(kvx_memory* mem, void* buffer, uint32_t count) {
    Record("mem_Read", {double(count)});
    // The position test also protects the subtraction below, which would wrap if Position were
    // past Size.
    if (!mem || !buffer || !mem->Memory || mem->Position >= mem->Size) return 0;
    uint32_t available = mem->Size - mem->Position;
    // With 6 bytes and the position at 4, a request for 8 copies 2.
    uint32_t copied = count < available ? count : available;
    std::memcpy(buffer, mem->Memory + mem->Position, copied);
    mem->Position += copied;
    return copied;
}

// Takes the whole block from its first byte; Position is neither read nor moved. Data that is not
// a PNG still makes a texture, with width and height 0.
kvx_texture* tex_LoadFromMemory(kvx_memory* mem, const char* ext, uint32_t transparent,
                                uint32_t flags) {
    kvx_texture* texture = nullptr;
    if (mem && mem->Memory && mem->Size > 0) {
        rec::TextureInfo info;
        info.dataSize = mem->Size;
        info.dataHash = rec::HashBytes(mem->Memory, mem->Size);
        PngSize(mem->Memory, mem->Size, info.width, info.height);
        info.transparent = transparent;
        info.flags = flags;
        texture = rec::detail::NewTexture(info);
    }
    // Recorded after the work, not on entry, because the last number is the id of the new texture,
    // or 0 when none was made.
    Record("tex_LoadFromMemory", {double(transparent), double(flags), double(TextureIdOf(texture))},
           ext);
    return texture;
}

// Takes the address of a handle. A null address, a null handle and a handle from before a Reset
// all come out as id 0: the call is recorded and changes nothing.
void tex_SetFrameSize(kvx_texture** texture, int32_t width, int32_t height) {
    int id = texture ? TextureIdOf(*texture) : 0;
    Record("tex_SetFrameSize", {double(id), double(width), double(height)});
    if (id == 0) return;
    auto& info = State().textures[size_t(id) - 1];
    info.frameWidth = width;
    info.frameHeight = height;
}

void spr_sDraw(kvx_texture* tex, float x, float y, float w, float h, float angle, int32_t alpha,
               uint32_t flags) {
    Record("spr_sDraw",
           {double(TextureIdOf(tex)), x, y, w, h, angle, double(alpha), double(flags)});
}

void spr_aDraw(kvx_texture* tex, float x, float y, float w, float h, float angle, int32_t frame,
               int32_t alpha, uint32_t flags) {
    Record("spr_aDraw", {double(TextureIdOf(tex)), x, y, w, h, angle, double(frame),
                         double(alpha), double(flags)});
}

void prim_Rect(float x, float y, float w, float h, uint32_t colour, int32_t alpha,
               uint32_t flags) {
    // A double holds every 32-bit integer exactly, so colours and flags lose nothing in the
    // record.
    Record("prim_Rect", {x, y, w, h, double(colour), double(alpha), double(flags)});
}

void batch2d_Begin(void) { Record("batch2d_Begin", {}); }

void batch2d_End(void) { Record("batch2d_End", {}); }

// A font also uses up a texture id for its page, so the first font in a fresh state has font id 1
// and page texture 1. The page is made directly, without a tex_LoadFromMemory entry in the record.
kvx_font* font_LoadFromMemory(kvx_memory* mem) {
    kvx_font* result = nullptr;
    if (mem && mem->Memory && mem->Size > 0) {
        auto& s = State();
        // The font file's own page: a texture made from the file's bytes.
        rec::TextureInfo page;
        page.dataSize = mem->Size;
        page.dataHash = rec::HashBytes(mem->Memory, mem->Size);
        // Each slot has its own allocation because the caller keeps a pointer to slot.font, and
        // the font points into the same slot's pages array. Both must stay put as more fonts are
        // added.
        s.fonts.push_back(std::make_unique<rec::detail::FontSlot>());
        auto& slot = *s.fonts.back();
        slot.id = int(s.fonts.size());
        slot.pages[0] = rec::detail::NewTexture(page);
        slot.font.Count = 1;
        // The caller may overwrite Pages[0] with another texture; the write lands in this slot.
        slot.font.Pages = slot.pages;
        result = &slot.font;
    }
    Record("font_LoadFromMemory", {double(FontIdOf(result))});
    return result;
}

void text_DrawEx(kvx_font* font, float x, float y, float scale, float step, const char* text,
                 int32_t alpha, uint32_t colour, uint32_t flags) {
    Record("text_DrawEx", {double(FontIdOf(font)), x, y, scale, step, double(alpha),
                           double(colour), double(flags)},
           text);
}

void text_DrawInRectEx(kvx_font* font, const kvx_rect* rect, const char* text, float scale,
                       float step, int32_t alpha, uint32_t colour, uint32_t flags) {
    // A null rectangle is recorded as four zeros, so the entry always has ten numbers at the same
    // places.
    kvx_rect r = rect ? *rect : kvx_rect{0, 0, 0, 0};
    Record("text_DrawInRectEx", {double(FontIdOf(font)), r.X, r.Y, r.W, r.H, scale, step,
                                 double(alpha), double(colour), double(flags)},
           text);
}

kvx_widget* gui_AddImage(kvx_texture* tex, float x, float y, float w, float h, int32_t alpha,
                         int32_t visible, int32_t enabled, kvx_event_proc proc) {
    rec::WidgetInfo info;
    info.texture = TextureIdOf(tex);
    info.x = x, info.y = y, info.w = w, info.h = h;
    info.alpha = alpha;
    info.visible = visible != 0;
    info.enabled = enabled != 0;
    info.proc = proc;
    kvx_widget* widget = NewWidget(info);
    // The flags are recorded as passed, while the widget keeps them as booleans. The new widget's
    // id is the last number, which is why the widget is made first.
    Record("gui_AddImage", {double(info.texture), x, y, w, h, double(alpha), double(visible),
                            double(enabled), double(WidgetIdOf(widget))});
    return widget;
}

kvx_widget* gui_AddCheckBox(kvx_texture* tex, float x, float y, float w, float h, int32_t alpha,
                            int32_t hidden, int32_t checked, int32_t disabled, kvx_font* font,
                            const char* caption, uint32_t colour, int32_t captionAlpha,
                            kvx_event_proc proc) {
    rec::WidgetInfo info;
    info.checkBox = true;
    info.texture = TextureIdOf(tex);
    info.x = x, info.y = y, info.w = w, info.h = h;
    info.alpha = alpha;
    // The check box takes hidden and disabled where gui_AddImage takes visible and enabled, so
    // both are inverted here: 0, 1, 0 means shown, checked and enabled.
    info.visible = hidden == 0;
    info.checked = checked != 0;
    info.enabled = disabled == 0;
    info.proc = proc;
    // A std::string must not be built from a null pointer.
    info.caption = caption ? caption : "";
    kvx_widget* widget = NewWidget(info);
    Record("gui_AddCheckBox",
           {double(info.texture), x, y, w, h, double(alpha), double(hidden), double(checked),
            double(disabled), double(FontIdOf(font)), double(colour), double(captionAlpha),
            double(WidgetIdOf(widget))},
           caption);
    return widget;
}

// In this and the other setters the parent is only recorded. A null or stale widget is recorded as
// 0 and nothing changes; a null texture sets the widget's texture id to 0.
void gui_SetTexture(kvx_widget* parent, kvx_widget* widget, kvx_texture* tex) {
    Record("gui_SetTexture",
           {double(WidgetIdOf(parent)), double(WidgetIdOf(widget)), double(TextureIdOf(tex))});
    if (auto* info = rec::detail::LiveWidget(widget)) info->texture = TextureIdOf(tex);
}

void gui_SetPosition(kvx_widget* parent, kvx_widget* widget, float x, float y, float w,
                     float h) {
    Record("gui_SetPosition", {double(WidgetIdOf(parent)), double(WidgetIdOf(widget)), x, y, w, h});
    if (auto* info = rec::detail::LiveWidget(widget)) {
        info->x = x, info->y = y, info->w = w, info->h = h;
    }
}

void gui_SetAlpha(kvx_widget* parent, kvx_widget* widget, int32_t alpha) {
    Record("gui_SetAlpha", {double(WidgetIdOf(parent)), double(WidgetIdOf(widget)), double(alpha)});
    if (auto* info = rec::detail::LiveWidget(widget)) info->alpha = alpha;
}

void gui_SetVisible(kvx_widget* parent, kvx_widget* widget, int32_t visible) {
    Record("gui_SetVisible",
           {double(WidgetIdOf(parent)), double(WidgetIdOf(widget)), double(visible)});
    if (auto* info = rec::detail::LiveWidget(widget)) info->visible = visible != 0;
}

void gui_SetEnable(kvx_widget* parent, kvx_widget* widget, int32_t enabled) {
    Record("gui_SetEnable",
           {double(WidgetIdOf(parent)), double(WidgetIdOf(widget)), double(enabled)});
    if (auto* info = rec::detail::LiveWidget(widget)) info->enabled = enabled != 0;
}

// Adds one entry for the whole interface; the widgets do not appear as draw calls of their own.
void gui_Draw(void) { Record("gui_Draw", {}); }

// Delivers, one at a time: code 0 to the widget under the pointer (when the
// test set one), then the queued events in the order they were queued. Each
// event finds its widget at delivery time, so a widget that an earlier event
// hid or disabled receives nothing. Events queued by an event procedure wait
// for the next gui_Calc; a gui_Calc from inside an event procedure delivers
// nothing, since events never nest.
void gui_Calc(void) {
    // A nested call is still recorded, although it delivers nothing.
    Record("gui_Calc", {});
    auto& s = State();
    if (s.inGuiCalc) return;
    s.inGuiCalc = true;
    if (s.pointerSet) {
        if (kvx_widget* under = rec::detail::TopmostWidgetAt(s.pointerX, s.pointerY))
            Deliver(under, KVX_EVENT_OVER);
    }
    std::vector<rec::detail::QueuedEvent> events;
    // The swap leaves the shared queue empty, so an event procedure that queues more appends there
    // and not to the vector being walked.
    events.swap(s.events);
    for (const auto& event : events) {
        kvx_widget* target =
            event.widget ? event.widget : rec::detail::TopmostWidgetAt(event.x, event.y);
        if (target) Deliver(target, event.code);
    }
    // Left raised, this flag would make every later gui_Calc return at once.
    s.inGuiCalc = false;
}

}  // extern "C"
