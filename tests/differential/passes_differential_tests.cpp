// passes_differential_tests.cpp: the game's battlefield passes against their
// plain forms (reference_passes.cpp) on seeded random battlefields. Each step
// runs twice from the same records, once each way, and every field of every
// record must come out the same bit for bit, with the same engine calls in the
// same order.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "field_snapshot.h"
#include "game_fixture.h"
#include "random_field.h"
#include "recording.h"
#include "reference_passes.h"

namespace {

// A step of the tick, the game's way and the plain way. The boolean is the
// pass's own result where it has one.
struct StepPair {
    const char* name;
    bool (*game)();
    bool (*plain)();
};

const StepPair BulletStep = {
    "UpdateBullets", [] { UpdateBullets(); return false; },
    [] { reference::UpdateBullets(); return false; }};
// The lane summary is rebuilt right after the tanks, as the logic tick does.
const StepPair TankStep = {
    "UpdateTanks", [] { UpdateTanks(); RebuildLanes(); return false; },
    [] { reference::UpdateTanks(); RebuildLanes(); return false; }};
const StepPair ExplosionStep = {
    "StepExplosions", [] { StepExplosions(); return false; },
    [] { reference::StepExplosions(); return false; }};

const StepPair PurgePass = {"PurgeBullets", [] { PurgeBullets(); return false; },
                            [] { reference::PurgeBullets(); return false; }};

// What one side-by-side run saw.
struct SideBySide {
    std::string differences;  // "" when both ways agree
    bool result = false;      // the pass's result (both ways, when they agree)
    FieldSnapshot before;
    FieldSnapshot after;      // the plain way's records
    std::vector<rec::Call> calls;
};

// Runs the step the plain way, puts the records back, runs it the game's way,
// and compares. The game's results stay in place for the next step.
SideBySide RunSideBySide(const StepPair& step) {
    SideBySide run;
    run.before = TakeSnapshot();
    rec::ClearCalls();
    const bool plainResult = step.plain();
    run.after = TakeSnapshot();
    run.calls = rec::Calls();

    RestoreSnapshot(run.before);
    rec::ClearCalls();
    const bool gameResult = step.game();
    const FieldSnapshot gameAfter = TakeSnapshot();
    run.differences = Differences(run.after, run.calls, gameAfter, rec::Calls());
    if (plainResult != gameResult) {
        run.differences += std::string("result: ") + (plainResult ? "true" : "false") + " vs " +
                           (gameResult ? "true" : "false") + "\n";
    }
    run.result = gameResult;
    return run;
}

size_t CountCalls(const std::vector<rec::Call>& calls, const char* name) {
    size_t count = 0;
    for (const rec::Call& call : calls) count += call.name == name ? 1 : 0;
    return count;
}

// How often the random battlefields reached the situations where the passes
// differ most from a single sweep. A generator that stops reaching one of them
// would prove nothing about it, so each must be seen often.
struct Reached {
    int bulletHits = 0;            // steps in which bullets hit tanks
    int hitsOnDoomedTanks = 0;     // tanks already below 1 life that took more hits
    int purges = 0;                // steps in which bullets left the top
    int multipleRemovals = 0;      // tank steps that removed two tanks or more
    int rewornCells = 0;           // cells worn more than once in one tank step
    int cellsEmptied = 0;          // ClearCell calls made by tank steps
    int moneyRefreshes = 0;        // ChangeMoney's button writes
    int veteranBonuses = 0;        // cells that gained experience
    int gamesLost = 0;             // tank steps that ended the game
    int finishedExplosions = 0;    // explosion steps that deleted some
};

void NoteBulletStep(Reached& r, const SideBySide& run) {
    const auto& before = run.before.tanks.Tanks;
    const auto& after = run.after.tanks.Tanks;
    bool hit = false;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].Life != after[i].Life) {
            hit = true;
            if (before[i].Life < 1) r.hitsOnDoomedTanks += 1;
        }
    }
    r.bulletHits += hit ? 1 : 0;
    bool purged = false;
    for (const Bullet& bullet : run.before.bullets.Bullets) {
        purged = purged || bullet.Y - bullet.Speed < -16;
    }
    r.purges += purged ? 1 : 0;
}

void NoteTankStep(Reached& r, const SideBySide& run) {
    const size_t removed = run.before.tanks.Tanks.size() - run.after.tanks.Tanks.size();
    r.multipleRemovals += removed >= 2 ? 1 : 0;
    for (int row = 0; row < TrenchRows; ++row) {
        for (int column = 0; column < TrenchColumns; ++column) {
            const TrenchCell& was = run.before.grid.Trenches[row][column];
            const TrenchCell& is = run.after.grid.Trenches[row][column];
            // One contact takes 0.01; a cell still holding more took several.
            if (is.Life > 0 && was.Life - is.Life > 0.015f) r.rewornCells += 1;
            if (is.Experience > was.Experience) r.veteranBonuses += 1;
        }
    }
    r.cellsEmptied += static_cast<int>(CountCalls(run.calls, "gui_SetTexture"));
    r.moneyRefreshes += static_cast<int>(CountCalls(run.calls, "gui_SetEnable"));
    r.gamesLost += run.before.game.GamePhase != PhaseGameOver &&
                           run.after.game.GamePhase == PhaseGameOver
                       ? 1
                       : 0;
}

void NoteExplosionStep(Reached& r, const SideBySide& run) {
    r.finishedExplosions +=
        run.after.explosions.Explosions.size() < run.before.explosions.Explosions.size() ? 1 : 0;
}

class PassesDifferentialTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Real widgets for the cells and the buying buttons, so that the
        // engine calls name them.
        LoadGame();
    }

    // Plays ticks on fields made from seeds first .. first + count - 1 and
    // stops at the first difference. Returns what the fields reached.
    static Reached PlayTicks(uint32_t first, uint32_t count, const FieldSize& size, int ticks) {
        Reached reached;
        for (uint32_t seed = first; seed < first + count; ++seed) {
            Dice dice(seed);
            MakeRandomField(dice, size);
            for (int tick = 0; tick < ticks; ++tick) {
                const SideBySide bullets = RunSideBySide(BulletStep);
                if (!bullets.differences.empty()) {
                    ADD_FAILURE() << "seed " << seed << ", tick " << tick << ", "
                                  << BulletStep.name << ":\n" << bullets.differences;
                    return reached;
                }
                NoteBulletStep(reached, bullets);
                const SideBySide tanks = RunSideBySide(TankStep);
                if (!tanks.differences.empty()) {
                    ADD_FAILURE() << "seed " << seed << ", tick " << tick << ", "
                                  << TankStep.name << ":\n" << tanks.differences;
                    return reached;
                }
                NoteTankStep(reached, tanks);
                // The animation timer runs about once in three logic ticks.
                if (tick % 3 == 2 || dice.Chance(0.2)) {
                    const SideBySide explosions = RunSideBySide(ExplosionStep);
                    if (!explosions.differences.empty()) {
                        ADD_FAILURE() << "seed " << seed << ", tick " << tick << ", "
                                      << ExplosionStep.name << ":\n" << explosions.differences;
                        return reached;
                    }
                    NoteExplosionStep(reached, explosions);
                }
                AddRandomArrivals(dice);
            }
        }
        return reached;
    }
};

TEST_F(PassesDifferentialTest, TicksOnSmallRandomBattlefieldsMatchThePlainPasses) {
    const Reached r = PlayTicks(1, 3000, {40, 160, 12, false}, 6);
    EXPECT_GT(r.bulletHits, 4000);
    EXPECT_GT(r.hitsOnDoomedTanks, 2000);
    EXPECT_GT(r.purges, 1800);
    EXPECT_GT(r.multipleRemovals, 1500);
    EXPECT_GT(r.rewornCells, 2000);
    EXPECT_GT(r.cellsEmptied, 50000);
    EXPECT_GT(r.moneyRefreshes, 100000);
    EXPECT_GT(r.veteranBonuses, 5000);
    EXPECT_GT(r.gamesLost, 800);
    EXPECT_GT(r.finishedExplosions, 2000);
}

TEST_F(PassesDifferentialTest, TicksOnCrowdedBattlefieldsMatchThePlainPasses) {
    // Few lanes, so each lane holds many tanks, many of them piled at one height.
    const Reached r = PlayTicks(100001, 24, {200, 1000, 30, true}, 5);
    EXPECT_GT(r.bulletHits, 60);
    EXPECT_GT(r.hitsOnDoomedTanks, 50);
    EXPECT_GT(r.multipleRemovals, 20);
    EXPECT_GT(r.rewornCells, 50);
    EXPECT_GT(r.cellsEmptied, 5000);
}

// The purge on its own, on fields that have not moved yet: the one sweep
// must leave what the purge pass after purge pass leaves.
TEST_F(PassesDifferentialTest, PurgeMatchesThePlainPurge) {
    int purged = 0;  // fields in which some bullets left
    for (uint32_t seed = 500001; seed < 500001 + 600; ++seed) {
        Dice dice(seed);
        MakeRandomField(dice, {30, 120, 0, false});
        const SideBySide purge = RunSideBySide(PurgePass);
        ASSERT_EQ(purge.differences, "") << "seed " << seed << ", " << PurgePass.name;
        purged += purge.after.bullets.Bullets.size() < purge.before.bullets.Bullets.size() ? 1 : 0;
    }
    EXPECT_GT(purged, 100);
}

// The comparison itself must see the smallest difference: an emptied cell, a
// missing engine call, 0 against -0, a float one step off.
TEST_F(PassesDifferentialTest, TheComparisonSeesTheSmallestDifference) {
    Dice dice(7);
    MakeRandomField(dice, {10, 10, 3, false});
    TrenchCell& cell = TrenchGrid().Trenches[1][4];
    cell.Life = 0.005f;
    const FieldSnapshot before = TakeSnapshot();
    rec::ClearCalls();
    ClearCell(1, 4);
    const std::vector<rec::Call> withClear = rec::Calls();
    const FieldSnapshot cleared = TakeSnapshot();

    EXPECT_EQ(Differences(before, {}, before, {}), "");
    EXPECT_NE(Differences(before, {}, cleared, {}), "");
    EXPECT_NE(Differences(cleared, withClear, cleared, {}), "");

    RestoreSnapshot(before);
    TankField().Tanks.push_back({});
    TankField().Tanks.back().Y = 0.0f;
    const FieldSnapshot plusZero = TakeSnapshot();
    TankField().Tanks.back().Y = -0.0f;
    const std::string zeroes = Differences(plusZero, {}, TakeSnapshot(), {});
    EXPECT_NE(zeroes.find("Y"), std::string::npos) << zeroes;

    RestoreSnapshot(before);
    ASSERT_FALSE(BulletField().Bullets.empty());
    BulletField().Bullets[0].X = std::nextafter(BulletField().Bullets[0].X, 1e9f);
    const std::string oneStep = Differences(before, {}, TakeSnapshot(), {});
    EXPECT_NE(oneStep.find("bullet 0 X"), std::string::npos) << oneStep;
}

}  // namespace
