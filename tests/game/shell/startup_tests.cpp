// Start-up, the load procedure and the three timers, driven through the
// recording engine as the real engine would drive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game_fixture.h"
#include "panel/descriptions.h"
#include "panel/skills.h"
#include "shell/frame.h"
#include "shell/game_reset.h"
#include "shell/startup.h"

namespace {

// Drives the game's start-up, loading and timer ticks against the recording engine and compares
// the engine calls and the game state with expected values. RunGame registers the timers and the
// load procedure; the tick tests then fire those timers by index, so they run the procedures the
// game itself registered. The calls pile up in one shared recorder and the game state is global
// too, so a test that looks at the calls of one step clears the recorder just before that step.
constexpr int LogicTimer = 0;
constexpr int WaveTimerIndex = 1;
constexpr int AnimationTimer = 2;

// Keeps one name per call, repeats included, in the order of the calls, so a position in the
// result is also a position in the call list.
std::vector<std::string> Names(const std::vector<rec::Call>& calls) {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.name);
    return names;
}

// Dumps the calls from first up to, but not including, first + count. The caller must make sure
// that many calls exist, since the iterators are not checked against the end of the list.
std::string DumpOf(const std::vector<rec::Call>& calls, size_t first, size_t count) {
    std::vector<rec::Call> part(calls.begin() + long(first), calls.begin() + long(first + count));
    return rec::Dump(part);
}

// ---- Start-up -----------------------------------------------------------------

using StartUpTest = GameTest;

TEST_F(StartUpTest, StartUpCreatesTheTimersRegistersTheProceduresAndRunsTheEngine) {
    ASSERT_EQ(RunGame(RECORDING_ENGINE_PATH), 0);
    const auto& calls = rec::Calls();
    // Ten calls are dumped below and calls[10] is read after them, so at least eleven must exist.
    // ASSERT stops the test here, before a short list is read past its end.
    ASSERT_GE(calls.size(), 11u);
    EXPECT_EQ(DumpOf(calls, 0, 10),
              "timer_Add 1 20\n"
              "timer_Add 1 8900\n"
              "timer_Add 1 64\n"
              "engine_device 3 1\n"
              "engine_device 4 1\n"
              "engine_disable 512\n"
              "wnd_SetCaption \"Valdrin\"\n"
              "wnd_ShowCursor 1\n"
              "scr_SetOptions 1024 768 1 0 0\n"
              "engine_start 0 0\n");
    // The engine then runs the load procedure, which starts with the font.
    EXPECT_EQ(calls[10].name, "mem_LoadFromFile");
    EXPECT_EQ(calls[10].text, "data/engine.pak");

    ASSERT_EQ(rec::TimerCount(), 3);
    EXPECT_EQ(rec::TimerProcedure(LogicTimer), &LogicTick);
    EXPECT_EQ(rec::TimerProcedure(WaveTimerIndex), &WaveTick);
    EXPECT_EQ(rec::TimerProcedure(AnimationTimer), &AnimationTick);
    // The game keeps a pointer to the wave timer's record; the round tests below see a new
    // interval appear in that same record.
    EXPECT_EQ(Game().WaveTimer, rec::TimerRecord(WaveTimerIndex));
    EXPECT_EQ(rec::LoadProcedure(), &LoadResources);
    EXPECT_EQ(rec::DrawProcedure(), &DrawFrame);
}

// The engine's loop for the next test: the player presses Escape at once.
void EscapeAtOnce() {
    // The key goes down before time moves, so the first logic tick, at 20 ms, already sees it. The
    // 1000 ms would hold 50 such ticks, which is how the test can tell that the loop stopped
    // early.
    rec::PressKey(KVX_KEY_ESCAPE);
    rec::AdvanceTime(1000);
}

TEST_F(StartUpTest, EscapeEndsTheEnginesLoopAndTheProgramEndsWithStatusZero) {
    rec::SetMainLoop(EscapeAtOnce);
    EXPECT_EQ(RunGame(RECORDING_ENGINE_PATH), 0);
    EXPECT_TRUE(rec::StopRequested());
    // The loop stopped after the first logic tick, the one that saw Escape.
    EXPECT_EQ(rec::Now(), 20u);
    EXPECT_EQ(rec::CallsNamed("engine_stop").size(), 1u);
}

// ---- Loading ------------------------------------------------------------------

struct TextureLoad {
    // Counted from 1, as the pack's entries are; {26, 12, 12} means entry 26 cut into frames of 12
    // x 12.
    int entry;
    int frameWidth, frameHeight;  // 0, 0: the whole texture
};

// Every texture the game loads, in loading order.
constexpr TextureLoad TextureTable[] = {
    {1, 0, 0},    {22, 0, 0},   {26, 12, 12}, {10, 0, 0},   {20, 0, 0},   {33, 14, 24},
    {27, 0, 0},   {44, 0, 0},   {31, 48, 48}, {21, 48, 48}, {18, 0, 0},   {19, 48, 48},
    {23, 48, 48}, {24, 48, 48}, {25, 48, 48}, {43, 48, 48}, {11, 48, 48}, {12, 48, 48},
    {13, 48, 48}, {5, 48, 64},  {6, 48, 64},  {7, 48, 64},  {29, 48, 64}, {2, 48, 64},
    {3, 48, 64},  {4, 48, 64},  {28, 48, 64}, {14, 48, 64}, {15, 48, 64}, {16, 48, 64},
    {38, 48, 64}, {17, 48, 25}, {34, 16, 16}, {35, 16, 16}, {36, 16, 16}, {37, 16, 16},
    {40, 48, 64}, {42, 48, 64}, {41, 48, 64}, {30, 48, 64}, {8, 8, 32},   {39, 154, 42},
};

// The pack entry whose bytes made the texture, or 0.
int EntryOfTexture(int textureId) {
    // Texture ids say only which texture was made when, so the entry is recognised by the hash of
    // the bytes it was loaded from. This works only while no two entries of the pack are equal.
    uint64_t hash = rec::Texture(textureId).dataHash;
    for (int n = 1; n <= FixturePackEntries; ++n) {
        if (GameTest::EntryHash(n) == hash) return n;
    }
    return 0;
}

using LoadingTest = GameTest;

TEST_F(LoadingTest, TexturesAreLoadedFromTheirEntriesInTheirOrderWithTheirFrameSizes) {
    LoadResources();
    std::vector<int> loaded;
    for (const auto& call : rec::CallsNamed("tex_LoadFromMemory")) {
        // The recorder puts a call's result after its arguments, so the third number is the id of
        // the new texture. Id 0 must stop the test here, because the lookup by hash needs a real
        // texture.
        int id = int(call.num[2]);
        ASSERT_NE(id, 0) << "a load gave no texture";
        loaded.push_back(EntryOfTexture(id));
    }
    std::vector<int> expected;
    // Comparing whole lists catches a missing, doubled or swapped load as well as a wrong entry.
    for (const auto& load : TextureTable) expected.push_back(load.entry);
    EXPECT_EQ(loaded, expected);

    // Here textures are found by entry and not by position, so a wrong frame size is reported
    // under its own entry even when the loading order is wrong too.
    for (const auto& load : TextureTable) {
        SCOPED_TRACE("entry " + std::to_string(load.entry));
        rec::TextureInfo info = rec::Texture(EntryTexture(load.entry));
        EXPECT_EQ(info.frameWidth, load.frameWidth);
        EXPECT_EQ(info.frameHeight, load.frameHeight);
        EXPECT_EQ(info.transparent, 0xFF00FFu);
        EXPECT_EQ(info.flags, 1074u);
    }
    // Entries 9 and 32 do not appear in the table, so no texture may carry their bytes.
    EXPECT_EQ(EntryTexture(9), 0);
    EXPECT_EQ(EntryTexture(32), 0);
}

TEST_F(LoadingTest, TheShellsOwnTexturesAndTheSoundSwitch) {
    LoadResources();
    const auto& g = Game();
    EXPECT_EQ(rec::TextureId(g.TitleBarTexture), EntryTexture(22));
    EXPECT_EQ(rec::TextureId(g.SoundSwitchTexture), EntryTexture(26));
    EXPECT_EQ(rec::TextureId(g.ShopRowTexture), EntryTexture(10));

    // The sound switch is the last thing loaded, after the briefing.
    const auto& calls = rec::Calls();
    // back() on an empty list is undefined, hence the ASSERT before it.
    ASSERT_FALSE(calls.empty());
    const rec::Call& last = calls.back();
    ASSERT_EQ(last.name, "gui_AddCheckBox");
    EXPECT_EQ(last.text, "sound");
    // The numbers in the order of the call: the texture, the place 936, 750, the size 12 x 12, the
    // remaining settings with the font among them, and at the end the id of the widget the call
    // returned.
    const std::vector<double> arguments = {
        double(EntryTexture(26)), 936, 750, 12, 12, 255, 0, 1, 0,
        1 /* the game's one font */, double(0x222222), 255, double(rec::WidgetId(g.SoundSwitch))};
    EXPECT_EQ(last.num, arguments);
    rec::WidgetInfo box = rec::Widget(g.SoundSwitch);
    EXPECT_EQ(box.proc, &SoundSwitchEvent);
    EXPECT_TRUE(box.visible);
    EXPECT_TRUE(box.checked);
    EXPECT_TRUE(box.enabled);
    // Widget ids count up from 1, so an id equal to the widget count belongs to the widget added
    // last.
    EXPECT_EQ(box.id, rec::WidgetCount());
}

// ---- The logic tick -----------------------------------------------------------

// Start-up through the recording engine, so the timers are the game's own.
class TickTest : public GameTest {
protected:
    // The base set-up must come first: it binds the recording engine and resets both the recorder
    // and the game. RunGame then registers the timers and loads the game, and clearing the calls
    // leaves each test with only the calls it causes itself.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_EQ(RunGame(RECORDING_ENGINE_PATH), 0);
        rec::ClearCalls();
    }
    static void Tick() { rec::FireTimer(LogicTimer); }
};

struct PhaseCase {
    int32_t phase;
    bool escape;
    // The complete list of call names for one tick, in order; an extra call fails the case just as
    // a missing one does.
    std::vector<std::string> calls;
};

TEST_F(TickTest, EachPhaseMakesItsOwnCallsAndClearsTheInputLast) {
    // An empty battlefield: the simulation steps make no engine calls.
    const PhaseCase cases[] = {
        {PhaseBriefing, false, {"key_Press", "gui_Calc", "key_ClearState", "mouse_ClearState"}},
        {PhaseBriefing, true,
         {"key_Press", "engine_stop", "gui_Calc", "key_ClearState", "mouse_ClearState"}},
        {PhasePlaying, false,
         {"key_Press", "mouse_Down", "gui_Calc", "key_ClearState", "mouse_ClearState"}},
        {PhasePlaying, true,
         {"key_Press", "engine_stop", "mouse_Down", "gui_Calc", "key_ClearState",
          "mouse_ClearState"}},
        {PhaseGameOver, false, {"key_Press", "key_ClearState", "mouse_ClearState"}},
        {PhaseGameOver, true, {"key_Press", "engine_stop", "key_ClearState", "mouse_ClearState"}},
        {PhaseVictory, false, {"key_Press", "key_ClearState", "mouse_ClearState"}},
        {PhaseVictory, true, {"key_Press", "engine_stop", "key_ClearState", "mouse_ClearState"}},
    };
    // All the cases run on one game, so whatever a tick reads is set again for each. The key needs
    // no release between cases, because the tick ends by clearing the input.
    for (const auto& c : cases) {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + (c.escape ? " with Escape" : ""));
        auto& g = Game();
        g.GamePhase = c.phase;
        // A value in the middle of the cycle: a step gives 8 with no wrap to 0, so a moved and an
        // unmoved counter are easy to tell apart.
        g.CycleTick = 7;
        rec::ClearCalls();
        if (c.escape) rec::PressKey(KVX_KEY_ESCAPE);
        Tick();
        EXPECT_EQ(Names(rec::Calls()), c.calls) << rec::Dump(rec::Calls());
        // The tick begins by asking for the Escape key in every phase, before any step that
        // depends on the phase.
        EXPECT_EQ(rec::Calls()[0].num, std::vector<double>{KVX_KEY_ESCAPE});
        // Only play moves the cycle on.
        EXPECT_EQ(g.CycleTick, c.phase == PhasePlaying ? 8 : 7);
        EXPECT_EQ(g.GamePhase, c.phase);
    }
}

TEST_F(TickTest, TheInputSeenInATickIsForgottenByTheNext) {
    // Even this phase, which leaves out the widget update, has to clear the input; otherwise the
    // second tick would see the same key press and stop the engine again.
    Game().GamePhase = PhaseGameOver;
    rec::PressKey(KVX_KEY_ESCAPE);
    Tick();
    rec::ClearCalls();
    Tick();
    EXPECT_TRUE(rec::CallsNamed("engine_stop").empty());
}

// One step of three nested counters. The cycle tick runs from 0 to 150, its wrap adds one to the
// round's cycles, which run from 0 to 14, and their wrap adds one to the round. So 150, 14, 1
// becomes 0, 0, 2, while 150, 13, 4 becomes 0, 14, 4.
struct CounterCase {
    int32_t cycleTick, roundCycles, round;  // before the tick
    int32_t nextCycleTick, nextRoundCycles, nextRound;
    uint32_t waveInterval;  // WaveTimer's Interval after the tick
    int32_t phase;          // GamePhase after the tick
};

TEST_F(TickTest, PlayMovesTheCycleAndTheRoundsOn) {
    const CounterCase cases[] = {
        {0, 0, 1, 1, 0, 1, 8900, PhasePlaying},
        {149, 0, 1, 150, 0, 1, 8900, PhasePlaying},
        {150, 0, 1, 0, 1, 1, 8900, PhasePlaying},       // the cycle wraps
        {150, 13, 4, 0, 14, 4, 8900, PhasePlaying},
        {150, 14, 1, 0, 0, 2, 8800, PhasePlaying},      // a new round shortens the waves
        {150, 14, 17, 0, 0, 18, 7200, PhasePlaying},
        {150, 14, 29, 0, 0, 30, 6000, PhaseVictory},    // round 30 is victory
        {80, 3, 29, 81, 3, 29, 8900, PhasePlaying},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tick " + std::to_string(c.cycleTick) + ", cycles " +
                     std::to_string(c.roundCycles) + ", round " + std::to_string(c.round));
        auto& g = Game();
        g.GamePhase = PhasePlaying;
        g.CycleTick = c.cycleTick;
        g.RoundCycles = c.roundCycles;
        g.Round = c.round;
        // Every case starts from 8900, whatever its round. Going from round 17 to 18 must still
        // give 7200, which is 8900 - 17 * 100, so the interval follows from the new round and is
        // not the old interval less 100. Where no round begins, the 8900 must stay untouched.
        rec::TimerRecord(WaveTimerIndex)->Interval = 8900;
        Tick();
        EXPECT_EQ(g.CycleTick, c.nextCycleTick);
        EXPECT_EQ(g.RoundCycles, c.nextRoundCycles);
        EXPECT_EQ(g.Round, c.nextRound);
        EXPECT_EQ(rec::TimerRecord(WaveTimerIndex)->Interval, c.waveInterval);
        EXPECT_EQ(g.GamePhase, c.phase);
    }
}

TEST_F(TickTest, ARoundLastsFifteenCyclesOf151Ticks) {
    Game().GamePhase = PhasePlaying;
    // 15 * 151 is 2265 ticks, and the loop stops one short. 2264 is 14 * 151 + 150, so fourteen
    // cycles are complete and the fifteenth stands at its last value; the tick after the loop
    // wraps both counters at once.
    for (int i = 0; i < 15 * 151 - 1; ++i) Tick();
    EXPECT_EQ(Game().Round, 1);
    EXPECT_EQ(Game().RoundCycles, 14);
    EXPECT_EQ(Game().CycleTick, 150);
    Tick();
    EXPECT_EQ(Game().Round, 2);
    EXPECT_EQ(Game().RoundCycles, 0);
    EXPECT_EQ(Game().CycleTick, 0);
    EXPECT_EQ(rec::TimerRecord(WaveTimerIndex)->Interval, 8800u);
}

// Puts the game one tick before round 30.
void OneTickBeforeVictory() {
    // Both lower counters stand at their last value, so the next tick in play wraps them and takes
    // the round from 29 to 30.
    auto& g = Game();
    g.GamePhase = PhasePlaying;
    g.Round = 29;
    g.RoundCycles = 14;
    g.CycleTick = 150;
}

// Places a tank directly, without the lane choice or its random draw. TankCount is kept beside the
// vector and must be brought level with its size after each push. X follows from the lane: lane 4
// gives 4 * 60 + 36 = 276.
void AddTank(uint8_t lane, float y, float speed) {
    auto& t = TankField();
    Tank tank;
    tank.Life = 40;
    tank.Speed = speed;
    tank.Lane = lane;
    tank.X = float(lane) * 60 + 36;
    tank.Y = y;
    t.Tanks.push_back(tank);
    t.TankCount = int32_t(t.Tanks.size());
}

TEST_F(TickTest, TheVictoryTickStillRunsTheSimulation) {
    // The bullet at 400 and the tank at 100 are too far apart to meet in one tick, so both survive
    // and show their own step: 400 - 2.5 = 397.5 upwards and 100 + 0.5 = 100.5 downwards.
    OneTickBeforeVictory();
    AddBullet(300, 400, 1, 2.5f, 0);
    AddTank(4, 100, 0.5f);
    Tick();
    EXPECT_EQ(Game().GamePhase, PhaseVictory);
    ASSERT_EQ(BulletField().BulletCount, 1);
    EXPECT_FLOAT_EQ(BulletField().Bullets[0].Y, 397.5f);
    ASSERT_EQ(TankField().TankCount, 1);
    EXPECT_FLOAT_EQ(TankField().Tanks[0].Y, 100.5f);
    EXPECT_TRUE(TankField().Lanes[4].Occupied);
    // The widgets are updated in that tick too; after it, nothing more moves.
    EXPECT_EQ(rec::CallsNamed("gui_Calc").size(), 1u);
    // The second tick runs in the victory phase, so the positions must equal those after the first
    // and the round must stay at 30.
    Tick();
    EXPECT_FLOAT_EQ(TankField().Tanks[0].Y, 100.5f);
    EXPECT_FLOAT_EQ(BulletField().Bullets[0].Y, 397.5f);
    EXPECT_EQ(Game().Round, 30);
}

TEST_F(TickTest, AnEscapeInTheVictoryTickWithNoLivesLeftLosesTheGame) {
    OneTickBeforeVictory();
    // The escape here is the tank's, not the key's: from 720 it gets past the end of its lane in
    // this tick and costs a life. Lives goes from 0 to -1, and the loss must outweigh the victory
    // that round 30 brings in the same tick.
    Game().Lives = 0;
    AddTank(7, 720, 0.5f);
    Tick();
    EXPECT_EQ(Game().Lives, -1);
    EXPECT_EQ(Game().GamePhase, PhaseGameOver);
}

TEST_F(TickTest, TheRightButtonClearsTheSelectionOnlyInPlay) {
    StartPlay();
    auto& g = Game();
    kvx_widget* cell = TrenchGrid().Trenches[1][4].Widget;
    for (int32_t phase : {PhaseBriefing, PhaseGameOver, PhaseVictory, PhasePlaying}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        // The selection is made in play each time, and only then is the phase under test set.
        // Clearing first gives every pass the same start, because in the other phases the
        // selection of the pass before is still there.
        g.GamePhase = PhasePlaying;
        ClearSelection();
        Click(cell);
        ASSERT_EQ(g.SelectionKind, SelectEmpty);
        g.GamePhase = phase;
        rec::ClearCalls();
        rec::SetMouseButton(KVX_MOUSE_RIGHT, true);
        Tick();
        if (phase != PhasePlaying) {
            // Outside play the tick does not even ask for the mouse button, so the selection keeps
            // its kind and its cell.
            EXPECT_TRUE(rec::CallsNamed("mouse_Down").empty());
            EXPECT_EQ(g.SelectionKind, SelectEmpty);
            EXPECT_EQ(g.SelectedRow, 1);
            EXPECT_EQ(g.SelectedColumn, 4);
            continue;
        }
        EXPECT_EQ(g.SelectionKind, SelectNone);
        EXPECT_EQ(g.SelectedRow, -1);
        EXPECT_EQ(g.SelectedColumn, -1);
        // The arrows are hidden after the selection is cleared, before the widgets update.
        std::vector<std::string> names = Names(rec::Calls());
        auto down = std::find(names.begin(), names.end(), "mouse_Down");
        auto calc = std::find(names.begin(), names.end(), "gui_Calc");
        // Both calls must be found, and in this order; otherwise the loop below would run past the
        // end of the list or never meet calc.
        ASSERT_NE(down, names.end());
        ASSERT_NE(calc, names.end());
        ASSERT_LT(down, calc);
        for (kvx_widget* arrow : Skills().MoveArrow) {
            EXPECT_FALSE(rec::Widget(arrow).visible);
            bool hiddenInStep = false;
            for (auto it = down; it != calc; ++it) {
                // The offset into names serves as an index into the recorded calls, since Names
                // keeps one entry per call. The second number of gui_SetVisible is the widget's id
                // and the third the new visibility, 0 for hidden.
                const rec::Call& call = rec::Calls()[size_t(it - names.begin())];
                if (call.name == "gui_SetVisible" && call.num[1] == rec::WidgetId(arrow) &&
                    call.num[2] == 0)
                    hiddenInStep = true;
            }
            EXPECT_TRUE(hiddenInStep);
        }
    }
}

// ---- The wave tick ------------------------------------------------------------

// Seeds the generator so that the next lane choice gives `lane`.
void SeedForLane(uint8_t lane) {
    // ChooseLane uses up random draws and changes LastLane, so both are set before each try. When
    // a seed fits, both are put back once more, so that the next real choice repeats the one just
    // tried. A test must therefore draw nothing between this call and the wave tick.
    for (uint64_t seed = 1; seed < 10000; ++seed) {
        RandomSeedFixed(seed);
        TankField().LastLane = 0;
        if (ChooseLane() == lane) {
            RandomSeedFixed(seed);
            TankField().LastLane = 0;
            return;
        }
    }
    FAIL() << "no seed gives lane " << int(lane);
}

TEST_F(TickTest, TheWaveTickSpawnsATankAndLogsTheTwelveLanes) {
    SeedForLane(3);
    rec::FireTimer(WaveTimerIndex);
    ASSERT_EQ(TankField().TankCount, 1);
    EXPECT_EQ(TankField().Tanks[0].Lane, 3);
    auto logs = rec::CallsNamed("log_Add");
    ASSERT_EQ(logs.size(), 1u);
    // Lanes are counted from 0, so lane 3 is the fourth word of the line.
    EXPECT_EQ(logs[0].text,
              " # FALSE # FALSE # FALSE # TRUE # FALSE # FALSE # FALSE # FALSE # FALSE # FALSE"
              " # FALSE # FALSE");
    EXPECT_EQ(logs[0].num, std::vector<double>{1});
}

TEST_F(TickTest, TheWaveLineMarksEveryOccupiedLaneInEveryPhase) {
    Game().GamePhase = PhaseGameOver;
    // Lanes 0 and 11 are the two ends of the line, and the tank at -48 shows that a lane counts as
    // occupied even at a negative Y. With the tank the wave adds in lane 3, three lanes are
    // marked.
    AddTank(0, 300, 0.2f);
    AddTank(11, -48, 0.2f);
    SeedForLane(3);
    rec::FireTimer(WaveTimerIndex);
    EXPECT_EQ(TankField().TankCount, 3);
    auto logs = rec::CallsNamed("log_Add");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].text,
              " # TRUE # FALSE # FALSE # TRUE # FALSE # FALSE # FALSE # FALSE # FALSE # FALSE"
              " # FALSE # TRUE");
}

// ---- The animation tick -------------------------------------------------------

TEST_F(TickTest, TheAnimationTickStepsExplosionsBulletsAndTrenchSpritesInEveryPhase) {
    for (int32_t phase : {PhaseBriefing, PhasePlaying, PhaseGameOver, PhaseVictory}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        // Without this the explosions and bullets of the phase before would remain, and the counts
        // and indexes checked below would be wrong.
        ResetAllGameState();
        rec::ClearCalls();
        auto& g = Game();
        g.GamePhase = phase;
        // The last trench frame: the next step must wrap to 1, not reach 8. The second bullet's
        // frame 9 below wraps to 1 in the same way, while the first bullet shows the plain step.
        g.TrenchFrame = 7;
        AddExplosion(100, 200);
        AddBullet(60, 574, 1, 2, 0);
        AddBullet(120, 574, 1, 2, 0);
        BulletField().Bullets[1].Frame = 9;

        rec::FireTimer(AnimationTimer);

        ASSERT_EQ(ExplosionField().ExplosionCount, 1);
        EXPECT_EQ(ExplosionField().Explosions[0].Frame, 2);
        EXPECT_EQ(BulletField().Bullets[0].Frame, 1);
        EXPECT_EQ(BulletField().Bullets[1].Frame, 1);
        EXPECT_EQ(g.TrenchFrame, 1);
        rec::FireTimer(AnimationTimer);
        EXPECT_EQ(BulletField().Bullets[0].Frame, 2);
        EXPECT_EQ(g.TrenchFrame, 2);
        // Ticks change the state; only frames draw.
        EXPECT_TRUE(rec::Calls().empty()) << rec::Dump(rec::Calls());
    }
}

}  // namespace
