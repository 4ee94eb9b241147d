// Widgets headless: who gets the events, procedures changing widgets during
// delivery, the check box, and what gui_Draw shows.
#include <string>
#include <vector>

#include "core_support.h"

namespace {

constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Black = 0;

// Widgets named A, B, C ... in creation order; every event lands in the log
// as the widget's name and the code ("A0 B3").
class GuiTest : public core::WindowTest {
protected:
    void SetUp() override {
        core::WindowTest::SetUp();
        widgets.clear();
        log.clear();
        onEvent = nullptr;
    }

    kvx_widget* Image(float x, float y, float w, float h, kvx_texture* tex = nullptr) {
        kvx_widget* widget = gui_AddImage(tex, x, y, w, h, 255, 1, 1, Record);
        widgets.push_back(widget);
        return widget;
    }

    // Feeds the queued input to the engine, runs gui_Calc, returns its events.
    static std::string Calc() {
        log.clear();
        kvx::HandlePendingEvents();
        gui_Calc();
        return log;
    }

    static void Record(kvx_widget* widget, int32_t code) {
        std::string name = "?";
        for (size_t i = 0; i < widgets.size(); ++i) {
            if (widgets[i] == widget) name = std::string(1, static_cast<char>('A' + i));
        }
        if (!log.empty()) log += ' ';
        log += name + std::to_string(code);
        if (onEvent != nullptr) onEvent(widget, code);
    }

    static inline std::vector<kvx_widget*> widgets;
    static inline std::string log;
    static inline void (*onEvent)(kvx_widget*, int32_t) = nullptr;
};

// B lies over the right-hand bottom of A.
class OverlapTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        a = Image(0, 0, 100, 100);
        b = Image(50, 50, 100, 100);
    }
    kvx_widget* a = nullptr;
    kvx_widget* b = nullptr;
};

TEST_F(OverlapTest, TopmostWidgetAloneGetsTheEvents) {
    core::PushClick(75, 75);
    EXPECT_EQ(Calc(), "B0 B3");
    core::PushClick(25, 25);
    EXPECT_EQ(Calc(), "A0 A3");
    core::PushMotion(120, 120);
    EXPECT_EQ(Calc(), "B0");
    core::PushMotion(300, 300);
    EXPECT_EQ(Calc(), "");
}

// Hidden and disabled widgets get nothing and let events through to what lies below.
TEST_F(OverlapTest, HiddenAndDisabledWidgetsGetNothing) {
    struct Case {
        bool aVisible, aEnabled, bVisible, bEnabled;
        const char* events;  // for a click in the overlap
    };
    const Case cases[] = {
        {true, true, false, true, "A0 A3"},  {true, true, true, false, "A0 A3"},
        {false, true, false, true, ""},      {true, false, false, true, ""},
        {true, false, true, true, "B0 B3"},  {true, true, true, true, "B0 B3"},
    };
    for (const Case& c : cases) {
        gui_SetVisible(nullptr, a, c.aVisible);
        gui_SetEnable(nullptr, a, c.aEnabled);
        gui_SetVisible(nullptr, b, c.bVisible);
        gui_SetEnable(nullptr, b, c.bEnabled);
        core::PushClick(75, 75);
        EXPECT_EQ(Calc(), c.events) << "A visible " << c.aVisible << " enabled " << c.aEnabled
                                    << ", B visible " << c.bVisible << " enabled " << c.bEnabled;
    }
}

TEST_F(OverlapTest, PointerOverIsRaisedOnEveryCalc) {
    core::PushMotion(10, 10);
    EXPECT_EQ(Calc(), "A0");
    EXPECT_EQ(Calc(), "A0");
    EXPECT_EQ(Calc(), "A0");
    // Leaving the window takes the pointer off every widget.
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.windowID = SDL_GetWindowID(kvx::Window());
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    SDL_PushEvent(&leave);
    EXPECT_EQ(Calc(), "");
}

// A click is the left button pressed and released on the same widget, in one
// tick or across several.
TEST_F(OverlapTest, ClickNeedsPressAndReleaseOnOneWidget) {
    core::PushMotion(10, 10);
    core::PushButton(SDL_BUTTON_LEFT, true, 10, 10);
    EXPECT_EQ(Calc(), "A0");
    EXPECT_EQ(Calc(), "A0");
    core::PushButton(SDL_BUTTON_LEFT, false, 10, 10);
    EXPECT_EQ(Calc(), "A0 A3");

    // Pressed on A, released on B.
    core::PushButton(SDL_BUTTON_LEFT, true, 10, 10);
    EXPECT_EQ(Calc(), "A0");
    core::PushMotion(120, 120);
    core::PushButton(SDL_BUTTON_LEFT, false, 120, 120);
    EXPECT_EQ(Calc(), "B0");

    // Other buttons click nothing.
    core::PushButton(SDL_BUTTON_RIGHT, true, 120, 120);
    core::PushButton(SDL_BUTTON_RIGHT, false, 120, 120);
    EXPECT_EQ(Calc(), "B0");

    // A widget hidden between press and release gets no click.
    core::PushButton(SDL_BUTTON_LEFT, true, 120, 120);
    EXPECT_EQ(Calc(), "B0");
    gui_SetVisible(nullptr, b, 0);
    gui_SetVisible(nullptr, b, 1);  // shown again before the release: still its click
    core::PushButton(SDL_BUTTON_LEFT, false, 120, 120);
    EXPECT_EQ(Calc(), "B0 B3");
    core::PushButton(SDL_BUTTON_LEFT, true, 120, 120);
    EXPECT_EQ(Calc(), "B0");
    gui_SetVisible(nullptr, b, 0);
    core::PushButton(SDL_BUTTON_LEFT, false, 120, 120);
    EXPECT_EQ(Calc(), "");
}

// A procedure that hides its own widget (a start button going away) does not
// pass the click on to the widget beneath, nor to one it shows on top.
TEST_F(OverlapTest, ProcedureHidingItsOwnWidgetDuringTheClick) {
    static kvx_widget* shown;
    shown = Image(60, 60, 20, 20);  // C, over B
    gui_SetVisible(nullptr, shown, 0);
    onEvent = [](kvx_widget* widget, int32_t code) {
        if (code != KVX_EVENT_CLICK) return;
        gui_SetVisible(nullptr, widget, 0);
        gui_SetVisible(nullptr, shown, 1);
        gui_SetTexture(nullptr, widget, nullptr);
    };
    core::PushClick(75, 75);
    EXPECT_EQ(Calc(), "B0 B3");
    EXPECT_EQ(Calc(), "C0") << "from the next round on, the widget shown is on top";
    core::PushMotion(55, 55);
    EXPECT_EQ(Calc(), "A0") << "B is hidden";
}

// A widget its pointer-over procedure hides gets no click in the same round.
TEST_F(OverlapTest, WidgetHiddenByItsPointerOverGetsNoClick) {
    onEvent = [](kvx_widget* widget, int32_t code) {
        if (code == KVX_EVENT_OVER) gui_SetEnable(nullptr, widget, 0);
    };
    core::PushClick(75, 75);
    EXPECT_EQ(Calc(), "B0");
    EXPECT_EQ(Calc(), "A0");
}

class CheckBoxTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        engine_device(KVX_DEVICE_DRAW, gui_Draw);
        box = core::SolidFrames({Red, Green}, 12, 12);
    }
    // The box as the game makes its sound switch: shown, checked, enabled.
    kvx_widget* SoundSwitch(int32_t hidden = 0, int32_t checked = 1, int32_t disabled = 0) {
        kvx_widget* widget = gui_AddCheckBox(box, 936, 750, 12, 12, 255, hidden, checked,
                                             disabled, nullptr, "sound", 0x222222, 255, Record);
        widgets.push_back(widget);
        return widget;
    }
    static uint32_t BoxColour() {
        kvx::RenderFrame();
        return core::WindowPixel(941, 755);
    }
    kvx_texture* box = nullptr;
};

// The procedure sees the box already toggled.
TEST_F(CheckBoxTest, ClickTogglesThenRaisesClick) {
    SoundSwitch();
    EXPECT_EQ(BoxColour(), Green) << "starts checked";
    static std::vector<uint32_t> seen;
    seen.clear();
    onEvent = [](kvx_widget*, int32_t code) {
        if (code == KVX_EVENT_CLICK) seen.push_back(BoxColour());
    };
    core::PushClick(940, 755);
    EXPECT_EQ(Calc(), "A0 A3");
    EXPECT_EQ(BoxColour(), Red);
    core::PushClick(940, 755);
    EXPECT_EQ(Calc(), "A0 A3");
    EXPECT_EQ(BoxColour(), Green);
    EXPECT_EQ(seen, (std::vector<uint32_t>{Red, Green}));
}

TEST_F(CheckBoxTest, ArgumentsHiddenCheckedDisabled) {
    struct Case {
        int32_t hidden, checked, disabled;
        uint32_t drawn;      // the box's colour
        const char* events;  // for a click on it
    };
    const Case cases[] = {
        {0, 1, 0, Green, "A0 A3"},
        {0, 0, 0, Red, "A0 A3"},
        {1, 1, 0, Black, ""},
        {0, 1, 1, 0x007F00, ""},  // dimmed: half alpha over black
    };
    for (const Case& c : cases) {
        kvx::ResetWidgets();
        widgets.clear();
        SoundSwitch(c.hidden, c.checked, c.disabled);
        const uint32_t drawn = BoxColour();
        EXPECT_NEAR(drawn >> 8 & 0xFF, c.drawn >> 8 & 0xFF, 2) << c.hidden << c.checked << c.disabled;
        EXPECT_EQ(drawn & 0xFF00FF, c.drawn & 0xFF00FF) << c.hidden << c.checked << c.disabled;
        core::PushClick(940, 755);
        EXPECT_EQ(Calc(), c.events) << c.hidden << c.checked << c.disabled;
    }
}

// gui_Draw: creation order, stretching, frames by pointer state, dimming.
class DrawTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        engine_device(KVX_DEVICE_DRAW, gui_Draw);
    }
    static uint32_t At(int x, int y) {
        kvx::RenderFrame();
        return core::WindowPixel(x, y);
    }
};

TEST_F(DrawTest, LaterWidgetsOnTopStretchedToTheirSize) {
    Image(100, 100, 40, 40, core::SolidFrames({Red}, 10, 10));
    Image(130, 130, 40, 40, core::SolidFrames({Blue}, 4, 4));
    EXPECT_EQ(At(100, 100), Red);
    EXPECT_EQ(At(135, 135), Blue);
    EXPECT_EQ(At(169, 169), Blue);
    EXPECT_EQ(At(170, 170), Black);
    gui_SetPosition(nullptr, widgets[1], 300, 300, 10, 10);
    EXPECT_EQ(At(135, 135), Red);
    EXPECT_EQ(At(305, 305), Blue);
}

// Frame 1 normally, 2 under the pointer, 3 while the left button is held on
// it, as far as the texture has those frames.
TEST_F(DrawTest, FrameFollowsThePointer) {
    struct Case {
        std::vector<uint32_t> frames;
        uint32_t away, over, pressed;
    };
    const Case cases[] = {
        {{Red, Green, Blue}, Red, Green, Blue},
        {{Red, Green}, Red, Green, Green},
        {{Red}, Red, Red, Red},
    };
    for (const Case& c : cases) {
        kvx::ResetWidgets();
        widgets.clear();
        Image(200, 200, 48, 48, core::SolidFrames(c.frames, 8, 8));
        core::PushMotion(500, 500);
        Calc();
        EXPECT_EQ(At(210, 210), c.away) << c.frames.size() << " frames";
        core::PushMotion(220, 220);
        Calc();
        EXPECT_EQ(At(210, 210), c.over) << c.frames.size() << " frames";
        core::PushButton(SDL_BUTTON_LEFT, true, 220, 220);
        Calc();
        EXPECT_EQ(At(210, 210), c.pressed) << c.frames.size() << " frames";
        core::PushButton(SDL_BUTTON_LEFT, false, 220, 220);
        Calc();
        EXPECT_EQ(At(210, 210), c.over) << c.frames.size() << " frames";
    }
}

TEST_F(DrawTest, DisabledIsDimmedHiddenIsNotDrawn) {
    kvx_widget* w = Image(200, 200, 48, 48, core::SolidFrames({Red, Green, Blue}, 8, 8));
    core::PushMotion(220, 220);
    Calc();
    gui_SetEnable(nullptr, w, 0);
    const uint32_t dimmed = At(210, 210);
    EXPECT_NEAR(dimmed >> 16, 0x7F, 2) << "frame 1 at half alpha, not the pointer's frame";
    EXPECT_EQ(dimmed & 0xFFFF, 0u);
    gui_SetEnable(nullptr, w, 1);
    gui_SetAlpha(nullptr, w, 0);
    EXPECT_EQ(At(210, 210), Black);
    gui_SetAlpha(nullptr, w, 255);
    gui_SetVisible(nullptr, w, 0);
    EXPECT_EQ(At(210, 210), Black);
}

}  // namespace
