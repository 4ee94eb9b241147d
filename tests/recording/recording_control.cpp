// recording_control.cpp: the test side of the recording engine: reading back
// the record, firing timers on a virtual clock, feeding input and widget events.
#include <algorithm>
#include <cstdio>

#include "recording_internal.h"

namespace rec::detail {

namespace {

// Objects made before a Reset: kept alive (and reachable) so that a handle the
// game still holds never dangles; their generation no longer matches.
struct Retired {
    std::vector<std::unique_ptr<kvx_texture>> textures;
    std::vector<std::unique_ptr<kvx_widget>> widgets;
    std::vector<std::unique_ptr<FontSlot>> fonts;
    std::vector<std::unique_ptr<kvx_timer>> timers;
};

Retired& RetiredObjects() {
    static Retired retired;
    return retired;
}

}  // namespace

EngineState& State() {
    static EngineState state;
    return state;
}

void Record(const char* name, std::initializer_list<double> num, const char* text) {
    auto& s = State();
    if (!s.recording) return;
    Call call;
    call.name = name;
    call.num.assign(num.begin(), num.end());
    if (text) call.text = text;
    s.calls.push_back(std::move(call));
}

int TextureIdOf(const kvx_texture* texture) {
    return texture && texture->generation == State().generation ? texture->id : 0;
}

int WidgetIdOf(const kvx_widget* widget) {
    return widget && widget->generation == State().generation ? widget->id : 0;
}

int FontIdOf(const kvx_font* font) {
    if (!font) return 0;
    for (const auto& slot : State().fonts)
        if (&slot->font == font) return slot->id;
    return 0;
}

WidgetInfo* LiveWidget(const kvx_widget* widget) {
    int id = WidgetIdOf(widget);
    return id ? &State().widgets[size_t(id) - 1] : nullptr;
}

kvx_texture* NewTexture(const TextureInfo& info) {
    auto& s = State();
    TextureInfo stored = info;
    stored.id = int(s.textures.size()) + 1;
    s.textures.push_back(stored);
    s.textureHandles.push_back(std::make_unique<kvx_texture>());
    kvx_texture* handle = s.textureHandles.back().get();
    handle->id = stored.id;
    handle->generation = s.generation;
    return handle;
}

// The last created visible, enabled widget whose rectangle holds the point.
// Left and top edges are inside, right and bottom edges outside, so two
// widgets that touch never both hold a point.
kvx_widget* TopmostWidgetAt(float x, float y) {
    auto& s = State();
    for (size_t i = s.widgets.size(); i-- > 0;) {
        const WidgetInfo& w = s.widgets[i];
        if (w.visible && w.enabled && x >= w.x && x < w.x + w.w && y >= w.y && y < w.y + w.h)
            return s.widgetById[i];
    }
    return nullptr;
}

}  // namespace rec::detail

namespace rec {

using detail::State;

void Reset() {
    auto& s = State();
    auto& retired = detail::RetiredObjects();
    for (auto& t : s.textureHandles) retired.textures.push_back(std::move(t));
    for (auto& w : s.widgetHandles) retired.widgets.push_back(std::move(w));
    for (auto& f : s.fonts) retired.fonts.push_back(std::move(f));
    for (auto& t : s.timers) retired.timers.push_back(std::move(t.record));
    uint32_t generation = s.generation + 1;
    s = detail::EngineState{};
    s.generation = generation;
}

const std::vector<Call>& Calls() { return State().calls; }

void ClearCalls() { State().calls.clear(); }

std::vector<Call> CallsNamed(const std::string& name) {
    std::vector<Call> result;
    for (const auto& call : State().calls)
        if (call.name == name) result.push_back(call);
    return result;
}

std::string Dump(const std::vector<Call>& calls) {
    std::string out;
    char number[32];
    for (const auto& call : calls) {
        out += call.name;
        for (double n : call.num) {
            std::snprintf(number, sizeof number, " %.9g", n);
            out += number;
        }
        if (!call.text.empty()) out += " \"" + call.text + "\"";
        out += '\n';
    }
    return out;
}

int TextureId(const kvx_texture* texture) { return detail::TextureIdOf(texture); }

int WidgetId(const kvx_widget* widget) { return detail::WidgetIdOf(widget); }

TextureInfo Texture(int id) {
    auto& s = State();
    if (id < 1 || size_t(id) > s.textures.size()) return {};
    return s.textures[size_t(id) - 1];
}

WidgetInfo Widget(const kvx_widget* widget) { return WidgetById(WidgetId(widget)); }

WidgetInfo WidgetById(int id) {
    auto& s = State();
    if (id < 1 || size_t(id) > s.widgets.size()) return {};
    return s.widgets[size_t(id) - 1];
}

kvx_widget* WidgetHandle(int id) {
    auto& s = State();
    if (id < 1 || size_t(id) > s.widgetById.size()) return nullptr;
    return s.widgetById[size_t(id) - 1];
}

int WidgetCount() { return int(State().widgets.size()); }

int TextureCount() { return int(State().textures.size()); }

int FontId(const kvx_font* font) { return detail::FontIdOf(font); }

int FontCount() { return int(State().fonts.size()); }

uint64_t HashBytes(const void* data, uint32_t size) {
    uint64_t hash = 14695981039346656037ull;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < size; i++) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

kvx_proc LoadProcedure() { return State().loadProc; }

kvx_proc DrawProcedure() { return State().drawProc; }

std::vector<Call> DrawOneFrame() {
    auto& s = State();
    if (!s.drawProc) return {};
    size_t first = s.calls.size();
    s.drawProc();
    return std::vector<Call>(s.calls.begin() + long(std::min(first, s.calls.size())), s.calls.end());
}

int TimerCount() { return int(State().timers.size()); }

namespace {
detail::TimerSlot* Timer(int index) {
    auto& s = State();
    if (index < 0 || size_t(index) >= s.timers.size()) return nullptr;
    return &s.timers[size_t(index)];
}
}  // namespace

kvx_timer* TimerRecord(int index) {
    auto* t = Timer(index);
    return t ? t->record.get() : nullptr;
}

kvx_proc TimerProcedure(int index) {
    auto* t = Timer(index);
    return t ? t->proc : nullptr;
}

uint32_t TimerInterval(int index) {
    auto* t = Timer(index);
    return t ? t->interval : 0;
}

void FireTimer(int index) {
    auto* t = Timer(index);
    if (t && t->proc) t->proc();
}

namespace {
// A timer's next call is due one Interval, as the record holds it now, after
// its previous due time.
uint64_t DueTime(const rec::detail::TimerSlot& t) {
    return t.previousDue + (t.record->Interval ? t.record->Interval : 1);
}

// The timer due first (ties: the first created) whose call is due by target,
// or -1. Inactive timers are passed over.
int NextDue(uint64_t target) {
    auto& s = State();
    int best = -1;
    for (size_t i = 0; i < s.timers.size(); i++) {
        const auto& t = s.timers[i];
        if (!t.record->Active || DueTime(t) > target) continue;
        if (best < 0 || DueTime(t) < DueTime(s.timers[size_t(best)])) best = int(i);
    }
    return best;
}
}  // namespace

void AdvanceTime(uint64_t ms) {
    auto& s = State();
    const uint64_t target = s.now + ms;
    const uint64_t stopsBefore = s.stopCount;
    for (int index; (index = NextDue(target)) >= 0;) {
        auto& slot = s.timers[size_t(index)];
        const uint64_t due = DueTime(slot);
        if (due > s.now) s.now = due;
        kvx_proc proc = slot.proc;
        if (proc) proc();
        // The callback may have added timers: find the slot again.
        s.timers[size_t(index)].previousDue = due;
        if (s.stopCount != stopsBefore) return;
    }
    s.now = target;
}

uint64_t Now() { return State().now; }

bool StopRequested() { return State().stopRequested; }

void PressKey(int32_t key) { State().keysPressed.insert(key); }

void SetMouseButton(int32_t button, bool down) {
    if (button >= 0 && button <= 2) State().buttonsDown[button] = down;
}

void QueueEvent(kvx_widget* widget, int32_t code) {
    // A null widget would read as a click at a point: such an event reaches no one.
    if (!widget) return;
    detail::QueuedEvent event;
    event.widget = widget;
    event.code = code;
    State().events.push_back(event);
}

void QueueClickAt(float x, float y) {
    detail::QueuedEvent event;
    event.code = KVX_EVENT_CLICK;
    event.x = x;
    event.y = y;
    State().events.push_back(event);
}

void SetPointer(float x, float y) {
    auto& s = State();
    s.pointerSet = x >= 0 && y >= 0;
    s.pointerX = x;
    s.pointerY = y;
}

kvx_widget* WidgetAt(float x, float y) { return detail::TopmostWidgetAt(x, y); }

void SetFramesPerSecond(int32_t fps) { State().framesPerSecond = fps; }

void SetMainLoop(void (*loop)()) { State().mainLoop = loop; }

void SetRecording(bool on) { State().recording = on; }


}  // namespace rec
