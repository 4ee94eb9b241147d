// gui.cpp: image widgets and check boxes: drawn in creation order, events to
// the topmost visible, enabled widget under the pointer.
#include <memory>
#include <string>
#include <vector>

#include "engine_internal.h"
#include "korvex.h"

struct kvx_widget {
    bool checkBox = false;
    kvx_texture* texture = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
    int32_t alpha = 255;
    bool visible = true;
    bool enabled = true;
    kvx_event_proc proc = nullptr;
    // Check boxes only.
    bool checked = false;
    kvx_font* font = nullptr;
    std::string caption;
    uint32_t captionColour = 0;
    int32_t captionAlpha = 255;
};

namespace kvx {
namespace {

// Widget frames: 1 normally, 2 under the pointer, 3 while pressed; check boxes
// show 1 unchecked and 2 checked.
constexpr int FrameNormal = 1;
constexpr int FrameOver = 2;
constexpr int FramePressed = 3;
constexpr int FrameUnchecked = 1;
constexpr int FrameChecked = 2;
// The caption starts this far right of the box and is centred on it for a
// line of about this height (the engine's font is about 14 pixels high).
constexpr float CaptionGap = 4;
constexpr float CaptionLineHeight = 14;

struct GuiState {
    std::vector<std::unique_ptr<kvx_widget>> widgets;  // creation order: later on top
    kvx_widget* pressed = nullptr;  // where the left button went down, if on a widget
};

GuiState& State() {
    static GuiState state;
    return state;
}

int32_t ClampAlpha(int32_t alpha) { return alpha < 0 ? 0 : alpha > 255 ? 255 : alpha; }

bool TakesEvents(const kvx_widget& w) { return w.visible && w.enabled; }

// The topmost widget taking events at (x, y); the pointer is negative off the picture.
kvx_widget* WidgetAt(float x, float y) {
    if (x < 0 || y < 0) return nullptr;
    auto& widgets = State().widgets;
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        kvx_widget& w = **it;
        if (TakesEvents(w) && x >= w.x && y >= w.y && x < w.x + w.w && y < w.y + w.h) return &w;
    }
    return nullptr;
}

kvx_widget* Add(std::unique_ptr<kvx_widget> widget) {
    kvx_widget* handle = widget.get();
    State().widgets.push_back(std::move(widget));
    return handle;
}

// A release ends the press in progress; it is a click when both happened on
// the same widget.
kvx_widget* EndPress(const PointerState& p) {
    auto& g = State();
    kvx_widget* click = nullptr;
    if (g.pressed != nullptr && WidgetAt(p.releaseX, p.releaseY) == g.pressed) click = g.pressed;
    g.pressed = nullptr;
    return click;
}

}  // namespace

void ResetWidgets() {
    auto& g = State();
    g.widgets.clear();
    g.pressed = nullptr;
}

// What every kind of widget starts with: its picture, place, size, alpha and
// event procedure.
std::unique_ptr<kvx_widget> NewWidget(kvx_texture* tex, float x, float y, float w, float h,
                                      int32_t alpha, kvx_event_proc proc) {
    auto widget = std::make_unique<kvx_widget>();
    widget->texture = tex;
    widget->x = x;
    widget->y = y;
    widget->w = w;
    widget->h = h;
    widget->alpha = ClampAlpha(alpha);
    widget->proc = proc;
    return widget;
}

}  // namespace kvx

extern "C" kvx_widget* gui_AddImage(kvx_texture* tex, float x, float y, float w, float h,
                                    int32_t alpha, int32_t visible, int32_t enabled,
                                    kvx_event_proc proc) {
    auto widget = kvx::NewWidget(tex, x, y, w, h, alpha, proc);
    widget->visible = visible != 0;
    widget->enabled = enabled != 0;
    return kvx::Add(std::move(widget));
}

extern "C" kvx_widget* gui_AddCheckBox(kvx_texture* tex, float x, float y, float w, float h,
                                       int32_t alpha, int32_t hidden, int32_t checked,
                                       int32_t disabled, kvx_font* font, const char* caption,
                                       uint32_t colour, int32_t captionAlpha,
                                       kvx_event_proc proc) {
    auto widget = kvx::NewWidget(tex, x, y, w, h, alpha, proc);
    widget->checkBox = true;
    widget->visible = hidden == 0;
    widget->checked = checked != 0;
    widget->enabled = disabled == 0;
    widget->font = font;
    widget->caption = caption != nullptr ? caption : "";
    widget->captionColour = colour;
    widget->captionAlpha = kvx::ClampAlpha(captionAlpha);
    return kvx::Add(std::move(widget));
}

extern "C" void gui_SetTexture(kvx_widget* /*parent*/, kvx_widget* widget, kvx_texture* tex) {
    if (widget != nullptr) widget->texture = tex;
}

extern "C" void gui_SetPosition(kvx_widget* /*parent*/, kvx_widget* widget, float x, float y,
                                float w, float h) {
    if (widget == nullptr) return;
    widget->x = x;
    widget->y = y;
    widget->w = w;
    widget->h = h;
}

extern "C" void gui_SetAlpha(kvx_widget* /*parent*/, kvx_widget* widget, int32_t alpha) {
    if (widget != nullptr) widget->alpha = kvx::ClampAlpha(alpha);
}

extern "C" void gui_SetVisible(kvx_widget* /*parent*/, kvx_widget* widget, int32_t visible) {
    if (widget != nullptr) widget->visible = visible != 0;
}

extern "C" void gui_SetEnable(kvx_widget* /*parent*/, kvx_widget* widget, int32_t enabled) {
    if (widget != nullptr) widget->enabled = enabled != 0;
}

extern "C" void gui_Draw(void) {
    auto& g = kvx::State();
    const auto& p = kvx::Pointer();
    const kvx_widget* over = kvx::WidgetAt(p.x, p.y);
    for (const auto& widget : g.widgets) {
        const kvx_widget& w = *widget;
        if (!w.visible) continue;
        // Disabled widgets are drawn dimmed: at half their alpha.
        const int32_t alpha = w.enabled ? w.alpha : w.alpha / 2;
        int frame = kvx::FrameNormal;
        if (w.checkBox) {
            frame = w.checked ? kvx::FrameChecked : kvx::FrameUnchecked;
        } else if (&w == over) {
            const int frames = kvx::TextureFrameCount(w.texture);
            const bool pressed = &w == g.pressed && p.leftHeld;
            if (pressed && frames >= kvx::FramePressed) {
                frame = kvx::FramePressed;
            } else if (frames >= kvx::FrameOver) {
                frame = kvx::FrameOver;
            }
        }
        spr_aDraw(w.texture, w.x, w.y, w.w, w.h, 0, frame, alpha, KVX_SPR_BLEND);
        if (w.checkBox && w.font != nullptr && !w.caption.empty()) {
            const int32_t captionAlpha = w.enabled ? w.captionAlpha : w.captionAlpha / 2;
            text_DrawEx(w.font, w.x + w.w + kvx::CaptionGap,
                        w.y + (w.h - kvx::CaptionLineHeight) / 2, 1, 0, w.caption.c_str(),
                        captionAlpha, w.captionColour, KVX_TEXT_LEFT);
        }
    }
}

// Who gets what is decided before any procedure runs, so that a procedure
// hiding, showing or disabling widgets (its own included) cannot pass this
// round's click on to the widget beneath. A widget that a procedure has hidden
// or disabled in the meantime gets nothing more.
extern "C" void gui_Calc(void) {
    auto& g = kvx::State();
    auto& p = kvx::Pointer();
    kvx_widget* click = nullptr;
    // Held with both a release and a press seen: the release ended the earlier
    // press, then the button went down again.
    const bool releaseFirst = p.leftReleased && p.leftPressed && p.leftHeld;
    if (p.leftReleased && releaseFirst) click = kvx::EndPress(p);
    if (p.leftPressed) g.pressed = kvx::WidgetAt(p.pressX, p.pressY);
    if (p.leftReleased && !releaseFirst) click = kvx::EndPress(p);
    p.leftPressed = false;
    p.leftReleased = false;
    kvx_widget* over = kvx::WidgetAt(p.x, p.y);

    if (over != nullptr && over->proc != nullptr) over->proc(over, KVX_EVENT_OVER);
    if (click != nullptr && kvx::TakesEvents(*click)) {
        if (click->checkBox) click->checked = !click->checked;
        if (click->proc != nullptr) click->proc(click, KVX_EVENT_CLICK);
    }
}
