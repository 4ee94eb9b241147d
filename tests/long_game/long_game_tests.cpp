// long_game_tests.cpp: a whole day of virtual time after a lost game. The idle
// player loses; then the game's timers keep running for 24 hours through the
// recording engine with its recording off. Waves go on spawning tanks, which no
// longer move. The game may keep those tank records, and nothing else: no
// other record, texture, widget, font or timer appears, and the end frame
// stays one call, as cheap as at the start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/tanks.h"
#include "core/game_state.h"
#include "recording.h"
#include "tests/platform/test_platform.h"
#include "virtual_game.h"

namespace {

constexpr uint64_t Hour = 60 * 60 * 1000;
constexpr int Hours = 24;
constexpr int TimedFrames = 2000;

uint64_t ResidentBytes() { return testplatform::ResidentBytes(); }

// What a frame does now: its calls (recorded for this frame only) and the
// average cost of drawing it, timed over many frames.
struct Frame {
    std::vector<rec::Call> calls;
    double micros = 0;
};

Frame MeasureFrame() {
    Frame frame;
    rec::SetRecording(true);
    rec::ClearCalls();
    frame.calls = rec::DrawOneFrame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < TimedFrames; ++i) {
        rec::DrawOneFrame();
        rec::ClearCalls();
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    frame.micros = spent.count() / TimedFrames;
    rec::SetRecording(false);
    return frame;
}

struct Snapshot {
    int32_t phase = 0;
    int32_t round = 0;
    int32_t tanks = 0;
    size_t tankCapacity = 0;
    int32_t bullets = 0;
    int32_t explosions = 0;
    int textures = 0;
    int widgets = 0;
    int fonts = 0;
    int timers = 0;
    size_t recordedCalls = 0;
    uint64_t residentBytes = 0;
    uint64_t now = 0;
    Frame frame;
};

Snapshot Take() {
    Snapshot s;
    s.phase = Game().GamePhase;
    s.round = Game().Round;
    s.tanks = TankField().TankCount;
    s.tankCapacity = TankField().Tanks.capacity();
    s.bullets = BulletField().BulletCount;
    s.explosions = ExplosionField().ExplosionCount;
    s.textures = rec::TextureCount();
    s.widgets = rec::WidgetCount();
    s.fonts = rec::FontCount();
    s.timers = rec::TimerCount();
    s.recordedCalls = rec::Calls().size();
    s.residentBytes = ResidentBytes();
    s.now = rec::Now();
    return s;
}

bool SameTank(const Tank& a, const Tank& b) {
    return a.Life == b.Life && a.Speed == b.Speed && a.Lane == b.Lane && a.X == b.X &&
           a.Y == b.Y && a.Frame == b.Frame && a.FrameTicks == b.FrameTicks;
}

class LongGame : public ::testing::Test {
protected:
    struct Run {
        vgame::Outcome outcome;
        uint32_t waveInterval = 0;
        Snapshot start, end;
        std::vector<Tank> tanksAtStart;
        std::vector<Tank> tanksAtEnd;
        std::vector<Snapshot> hourly;
    };
    static Run* run;

    static void SetUpTestSuite() {
        run = new Run;
        run->outcome = vgame::PlayGame(VALDRIN_GAME_DIR, RECORDING_ENGINE_PATH, 1, vgame::Player::Idle);
        // The day after the end: the game's own timers through the recording
        // engine, which records nothing meanwhile.
        rec::SetRecording(false);
        rec::ClearCalls();
        run->waveInterval = Game().WaveTimer ? Game().WaveTimer->Interval : 0;
        run->start = Take();
        run->start.frame = MeasureFrame();
        run->start.residentBytes = ResidentBytes();
        run->tanksAtStart = TankField().Tanks;
        for (int hour = 1; hour <= Hours; ++hour) {
            rec::AdvanceTime(Hour);
            run->hourly.push_back(Take());
        }
        run->end = Take();
        run->tanksAtEnd = TankField().Tanks;
        run->end.frame = MeasureFrame();

        std::printf("after the end: wave every %u ms, %d tanks at the start\n", run->waveInterval,
                    run->start.tanks);
        for (size_t i = 0; i < run->hourly.size(); ++i) {
            const Snapshot& s = run->hourly[i];
            std::printf("hour %2zu: %6d tanks, resident %+8.1f KiB\n", i + 1, s.tanks,
                        (double(s.residentBytes) - double(run->start.residentBytes)) / 1024);
        }
        std::printf("end frame: %zu call(s), %.3f us at the start, %.3f us after 24 h\n",
                    run->end.frame.calls.size(), run->start.frame.micros, run->end.frame.micros);
    }

    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
};

LongGame::Run* LongGame::run = nullptr;

TEST_F(LongGame, TheGameWasLostAndTheDayRanOut) {
    EXPECT_EQ(run->outcome.phase, PhaseGameOver);
    EXPECT_EQ(run->end.phase, PhaseGameOver);
    EXPECT_EQ(run->end.round, run->start.round);
    EXPECT_EQ(run->end.now - run->start.now, Hours * Hour);
}

TEST_F(LongGame, TanksGrowByOnePerWave) {
    ASSERT_GT(run->waveInterval, 0u);
    const int32_t waves = int32_t(Hours * Hour / run->waveInterval);
    const int32_t spawned = run->end.tanks - run->start.tanks;
    // A wave may fall on either side of the day's ends.
    EXPECT_GE(spawned, waves - 1);
    EXPECT_LE(spawned, waves + 1);
    // Each hour brings its share: the spawning never stops or bursts.
    const int32_t perHour = int32_t(Hour / run->waveInterval);
    int32_t before = run->start.tanks;
    for (const Snapshot& s : run->hourly) {
        EXPECT_GE(s.tanks - before, perHour - 1);
        EXPECT_LE(s.tanks - before, perHour + 1);
        before = s.tanks;
    }
}

TEST_F(LongGame, NothingMovesAndNothingElseGrows) {
    // The tanks there at the end of the game are untouched a day later, and so
    // is every tank spawned since: they stay where they appeared.
    ASSERT_GE(run->tanksAtEnd.size(), run->tanksAtStart.size());
    for (size_t i = 0; i < run->tanksAtStart.size(); ++i)
        EXPECT_TRUE(SameTank(run->tanksAtStart[i], run->tanksAtEnd[i])) << "tank " << i;
    for (size_t i = run->tanksAtStart.size(); i < run->tanksAtEnd.size(); ++i) {
        const Tank& tank = run->tanksAtEnd[i];
        EXPECT_EQ(tank.Y, -48.0f) << "tank " << i;
        EXPECT_EQ(tank.Frame, 1) << "tank " << i;
    }
    EXPECT_LE(run->end.bullets, run->start.bullets);
    EXPECT_LE(run->end.explosions, run->start.explosions);
    EXPECT_EQ(run->end.textures, run->start.textures);
    EXPECT_EQ(run->end.widgets, run->start.widgets);
    EXPECT_EQ(run->end.fonts, run->start.fonts);
    EXPECT_EQ(run->end.timers, run->start.timers);
    // The recording engine kept nothing of the day's calls.
    EXPECT_EQ(run->end.recordedCalls, 0u);
}

TEST_F(LongGame, MemoryGrowsOnlyByTheTankRecords) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed blocks in quarantine and adds shadow memory, "
                    "so the resident size does not show the game's own growth";
#endif
    ASSERT_GT(run->start.residentBytes, 0u);
    // The records and the vector holding them: its capacity at the end, plus
    // the block it outgrew last (alive while the records are copied, and kept
    // by the allocator afterwards), plus a little for the allocator's pages.
    const uint64_t records = run->end.tankCapacity * sizeof(Tank);
    const uint64_t allowed = records + records / 2 + 256 * 1024;
    const int64_t grown = int64_t(run->end.residentBytes) - int64_t(run->start.residentBytes);
    RecordProperty("resident_growth_bytes", std::to_string(grown));
    RecordProperty("tank_record_bytes", std::to_string(records));
    EXPECT_LE(grown, int64_t(allowed)) << "resident memory grew by " << grown << " bytes; the "
                                       << run->end.tanks << " tank records need " << records;
}

TEST_F(LongGame, TheEndFrameStaysOneCall) {
    for (const Snapshot* s : {&run->start, &run->end}) {
        ASSERT_EQ(s->frame.calls.size(), 1u) << rec::Dump(s->frame.calls);
        EXPECT_EQ(s->frame.calls[0].name, "text_DrawEx");
        EXPECT_EQ(s->frame.calls[0].text, "GAME OVER");
    }
    // Timings are reported, not judged: they depend on the machine.
    RecordProperty("frame_us_at_start", std::to_string(run->start.frame.micros));
    RecordProperty("frame_us_after_24h", std::to_string(run->end.frame.micros));
}

}  // namespace
