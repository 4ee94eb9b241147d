// recording_tests.cpp: the recording engine on its own: the virtual clock and
// timer schedule, widget event delivery, in-memory files, textures, fonts, the
// record's argument layout, and one shared state for linked and loaded callers.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// The engine's procedures are called directly here, so their prototypes are needed.
#define KVX_IMPLEMENTATION
#include "recording.h"
#include "tests/platform/test_platform.h"

namespace {

// The engine state is one static object for the whole process, so each test starts with a Reset;
// otherwise ids, clock and record would carry over from the test before.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override { rec::Reset(); }
};

// ---- Timers on the virtual clock -------------------------------------------

// Each timer procedure notes (which timer, virtual time) when called.
std::vector<std::pair<char, uint64_t>> fired;
// Timer procedures are plain functions and cannot capture anything, so a test steers them through
// these variables.
kvx_timer* rewriteTarget = nullptr;
uint32_t rewriteValue = 0;
// TimerStops calls engine_stop once the clock has reached this time; at 0 it does so on its first
// call.
uint64_t stopAt = 0;

void TimerA() { fired.push_back({'A', rec::Now()}); }
void TimerB() { fired.push_back({'B', rec::Now()}); }
// Notes the time first, then changes the target's record. The target may be this very timer.
void TimerRewrites() {
    fired.push_back({'R', rec::Now()});
    if (rewriteTarget) rewriteTarget->Interval = rewriteValue;
}
void TimerStops() {
    fired.push_back({'S', rec::Now()});
    if (rec::Now() >= stopAt) engine_stop();
}
void TimerAddsTimer() {
    fired.push_back({'N', rec::Now()});
    // The count lets this add one timer only: at its second call there are already two.
    if (rec::TimerCount() == 1) timer_Add(TimerB, 5);
}

using Schedule = std::vector<std::pair<char, uint64_t>>;

class TimerTest : public RecordingTest {
protected:
    void SetUp() override {
        // The override replaces the base fixture's SetUp, so the engine reset has to be called
        // explicitly.
        RecordingTest::SetUp();
        fired.clear();
        rewriteTarget = nullptr;
        stopAt = 0;
    }
};

// Both timers start at 0, so A is due at 20, 40 and 60 and B at 30 and 60. The second half shows
// that the clock runs on to its target with no call due: 60 + 19 = 79, one short of A's next call
// at 80.
TEST_F(TimerTest, CallsDueTimersInDueOrderTiesByCreation) {
    timer_Add(TimerA, 20);
    timer_Add(TimerB, 30);
    rec::AdvanceTime(60);
    // At 60 both are due: A was created first.
    EXPECT_EQ(fired, (Schedule{{'A', 20}, {'B', 30}, {'A', 40}, {'A', 60}, {'B', 60}}));
    EXPECT_EQ(rec::Now(), 60u);
    fired.clear();
    rec::AdvanceTime(19);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(rec::Now(), 79u);
    rec::AdvanceTime(1);
    EXPECT_EQ(fired, (Schedule{{'A', 80}}));
}

// The steps of 20 do not line up with 64. The call due at 64 is found in the step that ends at 80,
// yet the next is due at 128, not 144, because due times add up from due times. In 2000 ms that
// makes 31 calls, the last at 1984.
TEST_F(TimerTest, SmallStepsKeepTheScheduleWithoutDrift) {
    timer_Add(TimerA, 64);
    for (int i = 0; i < 100; i++) rec::AdvanceTime(20);  // 2000 ms
    ASSERT_EQ(fired.size(), 31u);
    EXPECT_EQ(fired.back().second, 31u * 64u);
}

// B is created with 100 and has not run when the other timer rewrites it at 30. Its last due time
// is still 0, so the next call becomes 0 + 50.
TEST_F(TimerTest, RewrittenIntervalMovesTheNextCall) {
    kvx_timer* wave = timer_Add(TimerB, 100);
    timer_Add(TimerRewrites, 30);
    rewriteTarget = wave;
    rewriteValue = 50;
    rec::AdvanceTime(260);
    // The rewrite at 30 moves B's first call to 50; from then on B runs every 50.
    Schedule bCalls;
    for (auto& f : fired)
        if (f.first == 'B') bCalls.push_back(f);
    EXPECT_EQ(bCalls, (Schedule{{'B', 50}, {'B', 100}, {'B', 150}, {'B', 200}, {'B', 250}}));
    // The slot keeps the original interval while the record holds the rewritten one, and a test
    // can read both.
    EXPECT_EQ(rec::TimerInterval(0), 100u);  // the interval given to timer_Add
    EXPECT_EQ(rec::TimerRecord(0)->Interval, 50u);
}

// Shortened below the time gone since its last call, a timer is due at once:
// its calls due since then are made at the clock's time, and it runs on the
// new period from its last due time.
TEST_F(TimerTest, IntervalShortenedBelowTheTimeGoneIsDueAtOnce) {
    // The call at 100 is the last due time. With the interval at 20 the calls due at 120, 140, 160
    // and 180 have already passed, so four of them run at 190, where the clock stands. Then come
    // 200 and 220; 240 lies beyond the target of 230.
    kvx_timer* wave = timer_Add(TimerB, 100);
    rec::AdvanceTime(190);
    wave->Interval = 20;
    rec::AdvanceTime(40);
    EXPECT_EQ(fired, (Schedule{{'B', 100}, {'B', 190}, {'B', 190}, {'B', 190}, {'B', 190},
                               {'B', 200}, {'B', 220}}));
}

// The new interval is in the record before the next due time is worked out: 10 + 25 = 35, then 60;
// 85 is past 70.
TEST_F(TimerTest, RewriteInsideItsOwnCallbackAppliesAtOnce) {
    kvx_timer* self = timer_Add(TimerRewrites, 10);
    rewriteTarget = self;
    rewriteValue = 25;
    rec::AdvanceTime(70);
    EXPECT_EQ(fired, (Schedule{{'R', 10}, {'R', 35}, {'R', 60}}));
}

// An interval of 0 is counted as 1 ms. Without that the due time would never move forward and
// AdvanceTime would not come to an end.
TEST_F(TimerTest, ZeroIntervalRunsEveryMillisecond) {
    timer_Add(TimerA, 0);
    rec::AdvanceTime(5);
    EXPECT_EQ(fired.size(), 5u);
}

// Active is read from the record at every step, so clearing it after timer_Add is enough to
// silence the timer.
TEST_F(TimerTest, InactiveTimerIsPassedOver) {
    kvx_timer* t = timer_Add(TimerA, 10);
    t->Active = 0;
    rec::AdvanceTime(50);
    EXPECT_TRUE(fired.empty());
}

// Covers the early end of AdvanceTime and the resumption after it.
TEST_F(TimerTest, StopsAfterTheCallbackThatCalledEngineStop) {
    timer_Add(TimerStops, 20);
    timer_Add(TimerA, 40);
    stopAt = 40;
    rec::AdvanceTime(1000);
    // The stop at 40 comes from the first timer; the second, due at 40 too, waits.
    EXPECT_EQ(fired, (Schedule{{'S', 20}, {'S', 40}}));
    EXPECT_TRUE(rec::StopRequested());
    // The clock stays at the stop and does not jump to the target of 1000.
    EXPECT_EQ(rec::Now(), 40u);
    // A later advance runs again: only a stop made during it ends it early.
    fired.clear();
    // Pushed out of reach so that the call at 60 does not stop the clock again.
    stopAt = 1000;
    rec::AdvanceTime(20);
    // A's call was still owed from 40 and runs first, with the clock unmoved; its next one, at 80,
    // is outside this step.
    EXPECT_EQ(fired, (Schedule{{'A', 40}, {'S', 60}}));
}

// The added timer counts from 12, the time of the callback that made it: 17, then 22, with 27 past
// the end. The first timer comes round again at 24.
TEST_F(TimerTest, TimerAddedInACallbackStartsFromThatMoment) {
    timer_Add(TimerAddsTimer, 12);
    rec::AdvanceTime(24);
    EXPECT_EQ(fired, (Schedule{{'N', 12}, {'B', 17}, {'B', 22}, {'N', 24}}));
}

// Firing by hand leaves the timer's last due time alone, so its regular call still comes at 64 and
// not later.
TEST_F(TimerTest, FireTimerCallsOnceWithoutMovingTheClock) {
    timer_Add(TimerA, 20);
    timer_Add(TimerB, 64);
    ASSERT_EQ(rec::TimerCount(), 2);
    EXPECT_EQ(rec::TimerProcedure(1), &TimerB);
    rec::FireTimer(1);
    rec::FireTimer(7);  // no such timer
    EXPECT_EQ(fired, (Schedule{{'B', 0}}));
    EXPECT_EQ(rec::Now(), 0u);
    EXPECT_EQ(rec::TimerRecord(7), nullptr);
    // Its schedule is untouched.
    rec::AdvanceTime(64);
    // A's last call in this span is at 60, so the final entry belongs to B.
    EXPECT_EQ(fired.back(), std::make_pair('B', uint64_t(64)));
}

// ---- Engine start and stop --------------------------------------------------

std::vector<std::string> startOrder;
void LoadProc() { startOrder.push_back("load"); }
// Makes exactly one recorded call, which the frame tests count on.
void DrawProc() {
    startOrder.push_back("draw");
    prim_Rect(1, 2, 3, 4, 0x112233, 200, KVX_RECT_FILL);
}
void MainLoop() { startOrder.push_back("loop"); }

// The first start has no main loop set and only loads; the second loads again and then enters the
// loop. "draw" appears in neither list, since starting the engine draws nothing.
TEST_F(RecordingTest, EngineStartCallsLoadThenTheMainLoopThenReturns) {
    startOrder.clear();
    engine_device(KVX_DEVICE_LOAD, LoadProc);
    engine_device(KVX_DEVICE_DRAW, DrawProc);
    EXPECT_EQ(rec::LoadProcedure(), &LoadProc);
    EXPECT_EQ(rec::DrawProcedure(), &DrawProc);
    engine_start(0, 0);
    EXPECT_EQ(startOrder, (std::vector<std::string>{"load"}));
    rec::SetMainLoop(MainLoop);
    engine_start(0, 0);
    EXPECT_EQ(startOrder, (std::vector<std::string>{"load", "load", "loop"}));
    EXPECT_FALSE(rec::StopRequested());
    engine_stop();
    EXPECT_TRUE(rec::StopRequested());
}

// The frame is the part of the record added while the draw procedure ran. Those calls also stay in
// the full record, after the engine_device entry.
TEST_F(RecordingTest, DrawOneFrameReturnsTheFramesCallsAndKeepsThem) {
    EXPECT_TRUE(rec::DrawOneFrame().empty());  // no draw procedure yet
    engine_device(KVX_DEVICE_DRAW, DrawProc);
    auto frame = rec::DrawOneFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].name, "prim_Rect");
    EXPECT_EQ(frame[0].num, (std::vector<double>{1, 2, 3, 4, 0x112233, 200, KVX_RECT_FILL}));
    EXPECT_EQ(rec::Calls().size(), 2u);  // engine_device and the rectangle
}

// 60 is the default of a fresh state, and Reset brings it back; a query other than the frame rate
// gives 0.
TEST_F(RecordingTest, EngineOutputReportsTheSetFrameRate) {
    EXPECT_EQ(engine_output(KVX_OUTPUT_FPS), 60);
    rec::SetFramesPerSecond(37);
    EXPECT_EQ(engine_output(KVX_OUTPUT_FPS), 37);
    EXPECT_EQ(engine_output(1), 0);
    rec::Reset();
    EXPECT_EQ(engine_output(KVX_OUTPUT_FPS), 60);
}

// ---- Input ----------------------------------------------------------------

TEST_F(RecordingTest, KeysAndButtonsAreSeenUntilCleared) {
    // Keys and mouse buttons are kept apart: each of the two clearing calls releases its own kind
    // and leaves the other.
    EXPECT_EQ(key_Press(KVX_KEY_ESCAPE), 0);
    rec::PressKey(KVX_KEY_ESCAPE);
    EXPECT_EQ(key_Press(KVX_KEY_ESCAPE), 1);
    EXPECT_EQ(key_Press(KVX_KEY_ESCAPE), 1);  // reading does not clear
    EXPECT_EQ(key_Press(2), 0);
    key_ClearState();
    EXPECT_EQ(key_Press(KVX_KEY_ESCAPE), 0);

    rec::SetMouseButton(KVX_MOUSE_RIGHT, true);
    EXPECT_EQ(mouse_Down(KVX_MOUSE_RIGHT), 1);
    EXPECT_EQ(mouse_Down(KVX_MOUSE_LEFT), 0);
    key_ClearState();
    EXPECT_EQ(mouse_Down(KVX_MOUSE_RIGHT), 1);  // only mouse_ClearState releases
    mouse_ClearState();
    EXPECT_EQ(mouse_Down(KVX_MOUSE_RIGHT), 0);
    // The test can also release a button itself, without the game clearing anything.
    rec::SetMouseButton(KVX_MOUSE_LEFT, true);
    rec::SetMouseButton(KVX_MOUSE_LEFT, false);
    EXPECT_EQ(mouse_Down(KVX_MOUSE_LEFT), 0);
    // A number outside 0..2 reads as not pressed.
    EXPECT_EQ(mouse_Down(7), 0);
}

// ---- Widget events ----------------------------------------------------------

struct Delivery {
    // The widget's id and not its handle, so that expected lists can be written as plain numbers.
    int widget;
    int32_t code;
    bool checked;  // the widget's checked state as its procedure saw it
    // Compares member by member, which lets whole vectors of deliveries be checked at once.
    bool operator==(const Delivery&) const = default;
};
std::vector<Delivery> deliveries;
// These three switch on side effects inside OnEvent, so a test can see what happens when the
// interface changes during delivery.
kvx_widget* hideOnClick = nullptr;   // the event procedure hides this widget on a click
kvx_widget* queueOnClick = nullptr;  // ...or queues a click for it
bool calcInside = false;             // ...or calls gui_Calc

// Notes the event before acting on it, so the list shows the order of delivery even when the
// procedure triggers more work.
void OnEvent(kvx_widget* widget, int32_t code) {
    deliveries.push_back({rec::WidgetId(widget), code, rec::Widget(widget).checked});
    // Pointer-over events are only noted; the side effects belong to clicks.
    if (code != KVX_EVENT_CLICK) return;
    if (hideOnClick) gui_SetVisible(nullptr, hideOnClick, 0);
    if (queueOnClick) rec::QueueEvent(queueOnClick, KVX_EVENT_CLICK);
    if (calcInside) gui_Calc();
}

// Lets the test framework print a delivery in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Delivery& d) {
    return out << "{widget " << d.widget << ", code " << d.code << ", checked " << d.checked << "}";
}

class EventTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        deliveries.clear();
        // Cleared for every test, since a handle left from an earlier one would belong to a state
        // that Reset has dropped.
        hideOnClick = queueOnClick = nullptr;
        calcInside = false;
    }
    // Widgets get ids 1, 2, 3 in the order they are created, and the expected lists name them by
    // those ids.
    static kvx_widget* Image(float x, float y, float w, float h, bool visible = true,
                             bool enabled = true) {
        return gui_AddImage(nullptr, x, y, w, h, 255, visible, enabled, OnEvent);
    }
};

// Each expected entry reads widget id, event code, checked state; code 0 is pointer-over and 3 is
// a click.
TEST_F(EventTest, QueuedEventsArriveInOrderOnlyAtGuiCalc) {
    kvx_widget* a = Image(0, 0, 10, 10);
    kvx_widget* b = Image(20, 0, 10, 10);
    rec::QueueEvent(b, KVX_EVENT_OVER);
    rec::QueueEvent(a, KVX_EVENT_CLICK);
    rec::QueueEvent(b, KVX_EVENT_CLICK);
    EXPECT_TRUE(deliveries.empty());
    gui_Calc();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{2, 0, false}, {1, 3, false}, {2, 3, false}}));
    deliveries.clear();
    gui_Calc();  // the queue is empty now
    EXPECT_TRUE(deliveries.empty());
}

// The third widget starts hidden and is shown before delivery, so it gets its click: the state at
// gui_Calc decides, not the state at creation. The null event is dropped when it is queued.
TEST_F(EventTest, HiddenOrDisabledWidgetsReceiveNothing) {
    kvx_widget* hidden = Image(0, 0, 10, 10, false, true);
    kvx_widget* disabled = Image(0, 0, 10, 10, true, false);
    kvx_widget* shown = Image(0, 0, 10, 10, false, true);
    gui_SetVisible(nullptr, shown, 1);
    rec::QueueEvent(hidden, KVX_EVENT_CLICK);
    rec::QueueEvent(disabled, KVX_EVENT_CLICK);
    rec::QueueEvent(shown, KVX_EVENT_CLICK);
    rec::QueueEvent(nullptr, KVX_EVENT_CLICK);
    gui_Calc();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{3, 3, false}}));
}

// Both widgets are visible when the clicks are queued. The first click hides the second widget, so
// its click finds it hidden and is dropped.
TEST_F(EventTest, WidgetIsCheckedWhenItsEventIsDelivered) {
    kvx_widget* first = Image(0, 0, 10, 10);
    kvx_widget* second = Image(20, 0, 10, 10);
    hideOnClick = second;
    rec::QueueEvent(first, KVX_EVENT_CLICK);
    rec::QueueEvent(second, KVX_EVENT_CLICK);  // hidden by the first click before its turn
    gui_Calc();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{1, 3, false}}));
}

TEST_F(EventTest, EventsNeverNest) {
    kvx_widget* a = Image(0, 0, 10, 10);
    kvx_widget* b = Image(20, 0, 10, 10);
    // With both switches set, the click on the first widget queues one for the second and then
    // calls gui_Calc. The inner call returns at once and the new click stays in the queue.
    calcInside = true;   // a gui_Calc inside an event procedure delivers nothing
    queueOnClick = b;    // an event queued inside waits for the next gui_Calc
    rec::QueueEvent(a, KVX_EVENT_CLICK);
    gui_Calc();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{1, 3, false}}));
    // Both switches are turned off before the second pass; otherwise the second widget's click
    // would queue yet another one.
    calcInside = false;
    queueOnClick = nullptr;
    gui_Calc();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{1, 3, false}, {2, 3, false}}));
}

TEST_F(EventTest, ClickAtPointPicksTheTopmostWidgetAtDeliveryTime) {
    Image(0, 0, 100, 100);                          // 1: underneath
    kvx_widget* top = Image(50, 50, 20, 20);        // 2: on top
    Image(50, 50, 20, 20, false, true);             // 3: hidden, ignored
    Image(50, 50, 20, 20, true, false);             // 4: disabled, ignored
    // Widgets 3 and 4 were created later and cover the same point, but one is hidden and the other
    // disabled, so the search goes on down to widget 2.
    EXPECT_EQ(rec::WidgetAt(60, 60), top);
    EXPECT_EQ(rec::WidgetAt(200, 200), nullptr);
    rec::QueueClickAt(60, 60);
    rec::QueueClickAt(10, 10);
    rec::QueueClickAt(200, 200);  // nobody there
    gui_Calc();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{2, 3, false}, {1, 3, false}}));

    // The widget is chosen when the click is delivered, not when it is queued.
    deliveries.clear();
    rec::QueueClickAt(60, 60);
    // With widget 2 hidden, the point 60, 60 falls through to widget 1, which spans 0 to 100.
    gui_SetVisible(nullptr, top, 0);
    gui_Calc();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{1, 3, false}}));
}

// The widget spans x from 10 up to but not including 40, and y from 20 up to but not including 60.
// So 10, 20 is inside, while x = 40 or y = 60 is already outside.
TEST_F(EventTest, WidgetHoldsItsLeftAndTopEdgesButNotItsRightAndBottom) {
    kvx_widget* w = Image(10, 20, 30, 40);
    gui_SetPosition(nullptr, w, 10, 20, 30, 40);
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {10, 20, true},      {39.9f, 59.9f, true}, {40, 30, false},   {20, 60, false},
        {9.9f, 30, false},   {20, 19.9f, false},   {25, 40, true},
    };
    for (const Case& c : cases) {
        // The point is printed on failure because the loop would otherwise hide which case broke.
        EXPECT_EQ(rec::WidgetAt(c.x, c.y) == w, c.inside) << c.x << ", " << c.y;
    }
    // A move takes effect at once.
    gui_SetPosition(nullptr, w, 100, 100, 5, 5);
    EXPECT_EQ(rec::WidgetAt(25, 40), nullptr);
    EXPECT_EQ(rec::WidgetAt(100, 100), w);
}

// The pointer stays where it was set, so each gui_Calc reports it again, while the queued click
// arrives once. That gives over, click, then over alone in the second pass.
TEST_F(EventTest, PointerGivesCodeZeroOnEveryGuiCalcBeforeQueuedEvents) {
    Image(0, 0, 100, 100);
    kvx_widget* b = Image(200, 0, 50, 50);
    rec::SetPointer(210, 10);
    rec::QueueEvent(b, KVX_EVENT_CLICK);
    gui_Calc();
    gui_Calc();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{2, 0, false}, {2, 3, false}, {2, 0, false}}));
    deliveries.clear();
    rec::SetPointer(5, 5);
    gui_Calc();
    // A negative coordinate means no pointer at all. The point 500, 500 below does set one, but
    // nothing lies under it.
    rec::SetPointer(-1, -1);
    gui_Calc();
    rec::SetPointer(500, 500);  // over no widget
    gui_Calc();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{1, 0, false}}));
}

TEST_F(EventTest, CheckBoxTogglesBeforeItsClickArrives) {
    // The three flags after the alpha are hidden 0, checked 1, disabled 0.
    kvx_widget* box = gui_AddCheckBox(nullptr, 0, 0, 12, 12, 255, 0, 1, 0, nullptr, "sound",
                                      0x222222, 255, OnEvent);
    rec::WidgetInfo info = rec::Widget(box);
    EXPECT_TRUE(info.checkBox);
    EXPECT_TRUE(info.visible);
    EXPECT_TRUE(info.enabled);
    EXPECT_TRUE(info.checked);
    EXPECT_EQ(info.caption, "sound");
    rec::QueueEvent(box, KVX_EVENT_CLICK);
    rec::QueueEvent(box, KVX_EVENT_OVER);  // pointer-over does not toggle
    // A click at a point finds the box by its rectangle and toggles it just like one queued for
    // the handle.
    rec::QueueClickAt(3, 3);
    gui_Calc();
    // The box starts checked: the first click turns it off, the pointer event sees it off, and the
    // second click turns it on again.
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{1, 3, false}, {1, 0, false}, {1, 3, true}}));
    EXPECT_TRUE(rec::Widget(box).checked);
}

// Each box sets just one of the two flags, so a mix-up of their order, or a missing inversion,
// would show.
TEST_F(EventTest, CheckBoxFlagsAreHiddenCheckedDisabled) {
    kvx_widget* hidden = gui_AddCheckBox(nullptr, 0, 0, 12, 12, 255, 1, 0, 0, nullptr, "", 0, 255,
                                         OnEvent);
    kvx_widget* disabled = gui_AddCheckBox(nullptr, 0, 0, 12, 12, 255, 0, 0, 1, nullptr, "", 0,
                                           255, OnEvent);
    EXPECT_FALSE(rec::Widget(hidden).visible);
    EXPECT_TRUE(rec::Widget(hidden).enabled);
    EXPECT_TRUE(rec::Widget(disabled).visible);
    EXPECT_FALSE(rec::Widget(disabled).enabled);
    rec::QueueEvent(hidden, KVX_EVENT_CLICK);
    rec::QueueEvent(disabled, KVX_EVENT_CLICK);
    gui_Calc();
    // Undelivered clicks toggle nothing.
    EXPECT_TRUE(deliveries.empty());
    EXPECT_FALSE(rec::Widget(hidden).checked);
    EXPECT_FALSE(rec::Widget(disabled).checked);
}

TEST_F(EventTest, SettersChangeTheWidgetAndAreRecorded) {
    kvx_texture* t1 = nullptr;
    kvx_memory mem = {nullptr, 0, 0};
    uint8_t bytes[3] = {1, 2, 3};
    mem.Memory = bytes;
    mem.Size = 3;
    kvx_texture* t2 = tex_LoadFromMemory(&mem, "png", 0xFF00FF, 1074);
    // Starts without a texture, hidden and disabled, so that each setter below has something to
    // change.
    kvx_widget* w = gui_AddImage(t1, 1, 2, 3, 4, 255, 0, 0, nullptr);
    // Leaves only the setters' own calls for the dump.
    rec::ClearCalls();
    gui_SetTexture(nullptr, w, t2);
    gui_SetAlpha(nullptr, w, 128);
    gui_SetVisible(nullptr, w, 1);
    gui_SetEnable(nullptr, w, 1);
    gui_SetPosition(nullptr, w, 5, 6, 7, 8);
    rec::WidgetInfo info = rec::Widget(w);
    EXPECT_EQ(info.texture, rec::TextureId(t2));
    EXPECT_EQ(info.alpha, 128);
    EXPECT_TRUE(info.visible);
    EXPECT_TRUE(info.enabled);
    EXPECT_EQ(info.x, 5);
    EXPECT_EQ(info.h, 8);
    // The first two numbers are parent and widget: 0 for the null parent, 1 for the widget. The 1
    // that ends the first line is the texture's id.
    EXPECT_EQ(rec::Dump(rec::Calls()),
              "gui_SetTexture 0 1 1\n"
              "gui_SetAlpha 0 1 128\n"
              "gui_SetVisible 0 1 1\n"
              "gui_SetEnable 0 1 1\n"
              "gui_SetPosition 0 1 5 6 7 8\n");
    // A null widget is accepted and changes nothing.
    gui_SetVisible(nullptr, nullptr, 0);
    EXPECT_TRUE(rec::Widget(w).visible);
}

// ---- In-memory files ---------------------------------------------------------

std::string TempFile(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + name;
    // Binary mode keeps the bytes unchanged. The stream is a temporary, so the file is flushed and
    // closed at the end of this statement, before the path is used.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST_F(RecordingTest, LoadFromFileReadsTheWholeFile) {
    // The length is given explicitly, because the data holds a zero byte that would otherwise end
    // the string at three characters.
    std::string path = TempFile("rec_mem_file.bin", std::string("abc\0def", 7));
    // The odd starting values show that Size and Position are overwritten, here on success and
    // below for a missing file.
    kvx_memory mem = {nullptr, 99, 5};
    mem_LoadFromFile(&mem, path.c_str());
    ASSERT_EQ(mem.Size, 7u);
    EXPECT_EQ(mem.Position, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(mem.Memory), mem.Size), std::string("abc\0def", 7));
    EXPECT_EQ(rec::Calls().back().text, path);

    kvx_memory missing = {nullptr, 99, 5};
    mem_LoadFromFile(&missing, (path + ".none").c_str());
    EXPECT_EQ(missing.Size, 0u);
    EXPECT_EQ(missing.Position, 0u);
    EXPECT_EQ(missing.Memory, nullptr);
    // Filled with 7 so that a read which copies nothing can be seen to leave the buffer alone.
    uint8_t buffer[4] = {7, 7, 7, 7};
    EXPECT_EQ(mem_Read(&missing, buffer, 4), 0u);
    EXPECT_EQ(buffer[0], 7);
}

// Also checks that a request for 0 bytes gives a usable, non-null address.
TEST_F(RecordingTest, MemGetGivesZeroedBytes) {
    void* data = nullptr;
    mem_Get(&data, 64);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 64),
              std::vector<uint8_t>(64, 0));
    void* empty = nullptr;
    mem_Get(&empty, 0);
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(rec::Dump(rec::Calls()), "mem_Get 64\nmem_Get 0\n");
}

TEST_F(RecordingTest, MemSeekClampsToTheData) {
    uint8_t bytes[10] = {};
    struct Case {
        uint32_t start;
        int32_t offset, mode;
        uint32_t expected;
    };
    // In mode 1 the offset counts backwards, so 4 gives 10 - 4 = 6 and 12 would be -2, clamped to
    // 0. In mode 2, 5 + 6 = 11 is clamped to 10, which is the end and a valid position.
    const Case cases[] = {
        {5, 3, 0, 3},   {5, -3, 0, 0},  {5, 11, 0, 10},  // from the start
        {5, 4, 1, 6},   {5, 0, 1, 10},  {5, 12, 1, 0},   // backwards from the end
        {5, 4, 2, 9},   {5, 5, 2, 10},  {5, 6, 2, 10},   // from the current position
        {5, -5, 2, 0},  {5, -6, 2, 0},  {5, 3, 9, 5},    // unknown mode: unchanged
    };
    for (const Case& c : cases) {
        kvx_memory mem = {bytes, 10, c.start};
        EXPECT_EQ(mem_Seek(&mem, c.offset, c.mode), c.expected)
            << "offset " << c.offset << " mode " << c.mode;
        EXPECT_EQ(mem.Position, c.expected);
    }
    EXPECT_EQ(mem_Seek(nullptr, 3, 0), 0u);
}

// Of 6 bytes, the first read takes 4. The second asks for 8 and gets the remaining 2, and after
// that reads return 0 with the position left at the end.
TEST_F(RecordingTest, MemReadCopiesAtMostTheRestAndAdvances) {
    uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    kvx_memory mem = {bytes, 6, 0};
    uint8_t buffer[8] = {};
    EXPECT_EQ(mem_Read(&mem, buffer, 4), 4u);
    EXPECT_EQ(mem.Position, 4u);
    EXPECT_EQ(buffer[3], 4);
    // Cleared so that bytes from the first read cannot pass for bytes of the second.
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(mem_Read(&mem, buffer, 8), 2u);
    EXPECT_EQ(mem.Position, 6u);
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(buffer[1], 6);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(mem_Read(&mem, buffer, 8), 0u);
    EXPECT_EQ(mem.Position, 6u);
    EXPECT_EQ(mem_Read(&mem, buffer, 0), 0u);
}

// ---- Textures and fonts ------------------------------------------------------

// The first 24 bytes of a PNG, enough for its size, plus a tail.
std::vector<uint8_t> PngHead(uint32_t w, uint32_t h) {
    // The signature, then the chunk length 13 and the type IHDR. The 13 bytes are width, height
    // and the five added at the end. No checksum follows; the engine's size reader looks only at
    // the first 24 bytes.
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                              'I', 'H', 'D', 'R'};
    // Written high byte first, as PNG requires: 300 becomes 0, 0, 1, 44.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0});
    return b;
}

TEST_F(RecordingTest, TextureKeepsSizeHashAndPngDimensions) {
    std::vector<uint8_t> png = PngHead(300, 7);
    kvx_memory mem = {png.data(), uint32_t(png.size()), 0};
    kvx_texture* t = tex_LoadFromMemory(&mem, "png", 0xFF00FF, 1074);
    ASSERT_NE(t, nullptr);
    rec::TextureInfo info = rec::Texture(rec::TextureId(t));
    EXPECT_EQ(info.id, 1);
    EXPECT_EQ(info.width, 300);
    EXPECT_EQ(info.height, 7);
    EXPECT_EQ(info.dataSize, png.size());
    EXPECT_EQ(info.dataHash, rec::HashBytes(png.data(), uint32_t(png.size())));
    EXPECT_EQ(info.transparent, 0xFF00FFu);
    EXPECT_EQ(info.flags, 1074u);
    // Loading does not set a frame size; it stays 0 until tex_SetFrameSize.
    EXPECT_EQ(info.frameWidth, 0);

    uint8_t other[5] = {1, 2, 3, 4, 5};  // not a PNG: still a texture, no size
    kvx_memory otherMem = {other, 5, 0};
    kvx_texture* u = tex_LoadFromMemory(&otherMem, "png", 0, 0);
    EXPECT_EQ(rec::TextureId(u), 2);
    EXPECT_EQ(rec::Texture(2).width, 0);
    EXPECT_NE(rec::Texture(2).dataHash, info.dataHash);
    EXPECT_EQ(rec::TextureCount(), 2);

    // Passed as the address of the handle; the record still shows the texture's id, 1.
    tex_SetFrameSize(&t, 48, 64);
    EXPECT_EQ(rec::Texture(1).frameWidth, 48);
    EXPECT_EQ(rec::Texture(1).frameHeight, 64);
    EXPECT_EQ(rec::CallsNamed("tex_SetFrameSize")[0].num, (std::vector<double>{1, 48, 64}));
    // The new texture's id is the last number, after the transparent colour and the flags.
    EXPECT_EQ(rec::CallsNamed("tex_LoadFromMemory")[0].num, (std::vector<double>{0xFF00FF, 1074, 1}));
    EXPECT_EQ(rec::CallsNamed("tex_LoadFromMemory")[0].text, "png");
}

// Failed loads use up no ids, so both counts stay 0.
TEST_F(RecordingTest, EmptyDataGivesNoTextureAndNoFont) {
    kvx_memory empty = {nullptr, 0, 0};
    EXPECT_EQ(tex_LoadFromMemory(&empty, "png", 0, 0), nullptr);
    EXPECT_EQ(tex_LoadFromMemory(nullptr, "png", 0, 0), nullptr);
    EXPECT_EQ(font_LoadFromMemory(&empty), nullptr);
    EXPECT_EQ(rec::TextureCount(), 0);
    EXPECT_EQ(rec::FontCount(), 0);
    kvx_texture* none = nullptr;
    tex_SetFrameSize(&none, 12, 12);  // accepted, changes nothing
    tex_SetFrameSize(nullptr, 12, 12);
    // Calls that change nothing are recorded all the same.
    EXPECT_EQ(rec::CallsNamed("tex_SetFrameSize").size(), 2u);
}

TEST_F(RecordingTest, FontHasOnePageThatTheCallerMayReplace) {
    uint8_t file[4] = {'K', 'V', 'X', 'F'};
    kvx_memory mem = {file, 4, 0};
    kvx_font* font = font_LoadFromMemory(&mem);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->Count, 1);
    // The page made with the font takes texture id 1, so the texture loaded below gets 2.
    int page = rec::TextureId(font->Pages[0]);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(rec::FontId(font), 1);

    std::vector<uint8_t> png = PngHead(256, 256);
    kvx_memory pngMem = {png.data(), uint32_t(png.size()), 0};
    // Writes into the font's own page array; the font keeps its id, and drawing with it still
    // records 1.
    font->Pages[0] = tex_LoadFromMemory(&pngMem, "png", 0, 0);
    EXPECT_EQ(rec::TextureId(font->Pages[0]), 2);
    text_DrawEx(font, 1, 2, 1, 0, "Score: 5", 255, 0xFFFFFF, KVX_TEXT_CENTER);
    // In order: font, x, y, scale, step, alpha, colour in decimal, flags. The text comes last in a
    // dump, wherever it stood among the arguments.
    EXPECT_EQ(rec::Dump(rec::CallsNamed("text_DrawEx")), "text_DrawEx 1 1 2 1 0 255 16777215 2 \"Score: 5\"\n");
}

// ---- The record ---------------------------------------------------------------

TEST_F(RecordingTest, RecordsArgumentsInOrderWithHandlesAsIds) {
    std::vector<uint8_t> png = PngHead(8, 8);
    kvx_memory mem = {png.data(), uint32_t(png.size()), 0};
    kvx_texture* t = tex_LoadFromMemory(&mem, "png", 0, 0);
    // Drops the load, so the dump holds only the nine calls below.
    rec::ClearCalls();
    // 10.5 has an exact binary form, so it passes from float to double and into text without stray
    // digits.
    kvx_rect rect = {10.5f, 20, 300, 40};
    spr_sDraw(t, 1, 2, 3, 4, 90, 128, KVX_SPR_BLEND);
    spr_aDraw(t, 1, 2, 3, 4, 0, 5, 255, 0);
    spr_aDraw(nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
    // The line breaks inside the text appear unescaped in the dump, so this one call spreads over
    // several lines of it.
    text_DrawInRectEx(nullptr, &rect, "two\n\nlines", 1, 0, 255, 0x000000, KVX_TEXT_LEFT);
    log_Add(" # TRUE", 1);
    wnd_SetCaption("Valdrin");
    scr_SetOptions(1024, 768, 1, 0, 0);
    batch2d_Begin();
    batch2d_End();
    EXPECT_EQ(rec::Dump(rec::Calls()),
              "spr_sDraw 1 1 2 3 4 90 128 1048576\n"
              "spr_aDraw 1 1 2 3 4 0 5 255 0\n"
              "spr_aDraw 0 0 0 0 0 0 0 0 0\n"
              "text_DrawInRectEx 0 10.5 20 300 40 1 0 255 0 0 \"two\n\nlines\"\n"
              "log_Add 1 \" # TRUE\"\n"
              "wnd_SetCaption \"Valdrin\"\n"
              "scr_SetOptions 1024 768 1 0 0\n"
              "batch2d_Begin\n"
              "batch2d_End\n");
    EXPECT_EQ(rec::CallsNamed("spr_aDraw").size(), 2u);
    // With recording off the call adds nothing, and the nine earlier entries stay.
    rec::SetRecording(false);
    prim_Rect(0, 0, 1, 1, 0, 255, 0);
    EXPECT_EQ(rec::Calls().size(), 9u);
}

TEST_F(RecordingTest, ResetForgetsEverythingAndOldHandlesReadAsNone) {
    std::vector<uint8_t> png = PngHead(8, 8);
    kvx_memory mem = {png.data(), uint32_t(png.size()), 0};
    kvx_texture* t = tex_LoadFromMemory(&mem, "png", 0, 0);
    kvx_widget* w = gui_AddImage(t, 0, 0, 10, 10, 255, 1, 1, nullptr);
    kvx_timer* timer = timer_Add(TimerA, 20);
    rec::PressKey(KVX_KEY_ESCAPE);
    engine_stop();
    // Moves the clock and runs the timer, so that the zero readings after the Reset prove
    // something.
    rec::AdvanceTime(30);
    rec::Reset();
    EXPECT_TRUE(rec::Calls().empty());
    EXPECT_EQ(rec::TextureCount(), 0);
    EXPECT_EQ(rec::WidgetCount(), 0);
    EXPECT_EQ(rec::TimerCount(), 0);
    EXPECT_EQ(rec::Now(), 0u);
    EXPECT_FALSE(rec::StopRequested());
    EXPECT_EQ(key_Press(KVX_KEY_ESCAPE), 0);
    // The old handle objects outlive the Reset, so they can still be read; their generation no
    // longer matches and they give 0.
    EXPECT_EQ(rec::TextureId(t), 0);
    EXPECT_EQ(rec::WidgetId(w), 0);
    timer->Interval = 5;  // still writable, but no longer a timer of the engine
    // The old handle carries id 1, but the widget table is empty at this point. The generation
    // check is what keeps the call from looking that id up.
    gui_SetVisible(nullptr, w, 0);
    kvx_widget* fresh = gui_AddImage(nullptr, 0, 0, 10, 10, 255, 1, 1, nullptr);
    // Ids start again from 1, so the new widget has the number the old one had; only the
    // generation tells the two handles apart.
    EXPECT_EQ(rec::WidgetId(fresh), 1);
    EXPECT_TRUE(rec::Widget(fresh).visible);
    EXPECT_EQ(rec::WidgetHandle(1), fresh);
    EXPECT_EQ(rec::WidgetHandle(2), nullptr);
}

// ---- One state for linked and loaded callers ---------------------------------

TEST_F(RecordingTest, LibraryLoadedByPathSharesTheLinkedState) {
    // Opens the engine by path at run time, as a caller not linked against it would, while this
    // test is also linked to it.
    void* library = testplatform::OpenLibrary(RECORDING_ENGINE_PATH);
    ASSERT_NE(library, nullptr) << testplatform::LibraryError();
    auto stop = reinterpret_cast<kvx_engine_stop_fn>(testplatform::FindInLibrary(library, "engine_stop"));
    auto add = reinterpret_cast<kvx_timer_Add_fn>(testplatform::FindInLibrary(library, "timer_Add"));
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(add, nullptr);
    kvx_timer* timer = add(TimerA, 20);
    // The timer was added through the looked-up address but is read through the linked function.
    // Both must reach the same state object, or this would be null.
    EXPECT_EQ(rec::TimerRecord(0), timer);
    stop();
    EXPECT_TRUE(rec::StopRequested());
    testplatform::CloseLibrary(library);
}

}  // namespace
