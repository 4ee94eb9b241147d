// random_field.cpp: making seeded random battlefields.
#include "random_field.h"

#include <cmath>
#include <limits>
#include <vector>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"

namespace {

// Serves as the direction for nextafter, which moves one float step towards its second argument.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// The value, or the float just below or just above it.
float Near(Dice& d, float value) {
    // The three outcomes are equally likely. For 720 the neighbours lie about 0.00006 away, enough
    // to show whether a limit is tested with < or <=.
    switch (d.Below(3)) {
        case 0: return std::nextafter(value, -Infinity);
        case 1: return value;
        default: return std::nextafter(value, Infinity);
    }
}

// Lane 0 starts at 36 and lane 3 at 216. Tanks on their lane's line have this as X.
float LaneLeft(uint32_t lane) { return static_cast<float>(lane) * 60 + 36; }

void RandomCell(Dice& d, TrenchCell& cell) {
    // Of 20 kinds, 0 to 7 are empty cells, 8 to 16 soldiers and 17 to 19 derricks. Widget is left
    // alone, so the cell keeps its handle.
    const uint32_t kind = d.Below(20);
    if (kind < 8) {  // empty, as ClearCell or the start leaves it
        // A cell with 0.005 left ends near -0.005 after one contact, which takes 0.01, so an empty
        // cell need not hold exactly 0.
        cell.Life = d.Chance(0.9) ? 0.0f : -0.005f;
        cell.SpeedOrIncome = 0;
        cell.FirePhase = d.Pick({0, -1});
        cell.Damage = 0;
        cell.Experience = 0;
        return;
    }
    // The small values run out after one or a few contacts: 0.015 survives the first with 0.005
    // and is used up by the second. Entries listed twice have double weight. Both Between calls
    // run whichever entry is picked.
    cell.Life = d.Pick({10.0f, 10.0f, 0.005f, 0.01f, 0.015f, 0.02f, 0.03f, 0.0f, -0.005f,
                        d.Between(0, 0.06f), d.Between(0, 10)});
    cell.FirePhase = static_cast<int32_t>(d.Below(151));
    if (kind < 17) {  // a soldier
        cell.Damage = d.Pick({1.0f, 3.0f, 5.0f, 9.0f});
        cell.SpeedOrIncome = d.Pick({1.66f, 2.0f, 2.5f, 2.89f});
        cell.Experience = d.Pick({0.0f, 0.0f, 0.1f, 0.3f, d.Between(0, 3)});
    } else {  // a derrick
        cell.Damage = 0;
        cell.SpeedOrIncome = d.Pick({5.0f, 10.0f, 15.0f, 20.0f});
        cell.Experience = 0;
    }
}

// Tank heights: anywhere from above the screen to past the escape line, with
// extra weight on the wear rows' edges (the wear point is 23 below the top),
// the escape line at 720, the spawn height and piles.
float TankY(Dice& d, const std::vector<Tank>& placed, bool& onEdge) {
    // Cleared first, so the caller sees true just for the two cases that place a tank on an edge.
    onEdge = false;
    switch (d.Below(9)) {
        case 0:
        case 1: return d.Between(-60, 740);
        case 2: return d.Between(540, 740);
        case 3:
            onEdge = true;
            // With the wear point 23 lower, the pairs stand for 584 to 630, 644 to 690 and 704 to
            // 750: bands 46 high and 60 apart.
            return Near(d, d.Pick({561.0f, 607.0f, 621.0f, 667.0f, 681.0f, 727.0f}));
        case 4: onEdge = true; return Near(d, 720);
        case 5: return -48;
        case 6: return d.Between(700, 740);
        // Copies the exact height of an earlier tank, which gives ties. The first tank has none to
        // copy, so it takes a height from the full range.
        case 7: return placed.empty() ? d.Between(-60, 740) : placed[d.Below(placed.size())].Y;
        default: return d.Between(-60, 740);
    }
}

Tank RandomTank(Dice& d, const std::vector<Tank>& placed, const std::vector<uint32_t>& lanes) {
    Tank tank;
    // The list must not be empty. A lane listed twice is picked twice as often.
    tank.Lane = static_cast<uint8_t>(lanes[d.Below(lanes.size())]);
    tank.X = LaneLeft(tank.Lane);
    if (d.Chance(0.02)) {  // a record off its lane's line
        // X no longer follows from Lane: an offset of 60 puts the tank on the next lane's line
        // while Lane keeps its number.
        tank.X += d.Pick({d.Between(-30, 30), 60.0f, -0.5f});
    }
    bool onEdge = false;
    tank.Y = TankY(d, placed, onEdge);
    // Still tanks stay on the edge through the tick's move.
    tank.Speed = onEdge && d.Chance(0.7)
                     ? 0.0f
                     : d.Pick({0.0f, 0.205f, 0.25f, 0.345f, d.Between(0, 1), d.Between(0, 8)});
    // A quarter of the tanks get a Life mostly around 1, the value below which the tests count a
    // tank as doomed. The nextafter entry is the largest float under 1.
    tank.Life = d.Chance(0.75) ? d.Pick({11.0f, 20.0f, 39.0f, d.Between(1, 40)})
                               : d.Pick({1.0f, std::nextafter(1.0f, 0.0f), 0.5f, 0.0f, -1.5f,
                                         1.25f, 2.0f, d.Between(0, 3)});
    tank.Frame = static_cast<int32_t>(1 + d.Below(4));
    tank.FrameTicks = static_cast<int32_t>(d.Below(16));
    return tank;
}

Bullet RandomBullet(Dice& d, const std::vector<Tank>& tanks, const std::vector<uint32_t>& lanes) {
    Bullet bullet;
    bullet.Damage = d.Pick({1.0f, 3.0f, 5.0f, 9.0f, 1.1f, 3.3f, 9.9f, d.Between(0, 10)});
    bullet.Speed = d.Pick({0.0f, 1.66f, 2.0f, 2.89f, d.Between(0, 3)});
    bullet.Drift = d.Chance(0.5) ? 0.0f
                                 : d.Pick({64.0f, -64.0f, 0.25f, -0.25f, 0.1f, -0.6f,
                                           d.Between(-64, 64)});
    bullet.Frame = static_cast<uint8_t>(d.Below(10));
    bullet.Angle = d.Pick({0, 10, 350});
    const uint32_t lane = lanes[d.Below(lanes.size())];
    // The middle of a body 48 wide: 36 + 24 = 60 for lane 0.
    const float middle = LaneLeft(lane) + 24;
    const bool nearTank = !tanks.empty() && d.Chance(0.6);
    // The conditional yields a temporary copy, which the reference keeps alive to the end of the
    // function. The blank Tank is never used for placing, as cases 3 and up need nearTank.
    const Tank& tank = nearTank ? tanks[d.Below(tanks.size())] : Tank{};
    switch (d.Below(nearTank ? 7 : 3)) {
        case 0:
            bullet.X = middle;
            bullet.Y = d.Between(-30, 760);
            break;
        case 1:
            // Steps of a quarter from 2 left of the middle to 2 right of it: a draw of 0 gives -2,
            // 8 gives 0 and 16 gives 2.
            bullet.X = middle + 0.25f * static_cast<float>(static_cast<int>(d.Below(17)) - 8);
            bullet.Y = d.Between(-30, 760);
            break;
        case 2:
            // Just above or below the purge line after the tick's move.
            bullet.X = d.Chance(0.5) ? middle : d.Between(0, 780);
            // Without speed the height chosen next is still the height after the move. A bullet at
            // exactly -16 stays; one a float step further up leaves.
            bullet.Speed = 0;
            bullet.Y = d.Chance(0.5) ? Near(d, -16) : d.Between(-20, -10);
            break;
        case 3:
        case 4:
            // Inside the tank once both have moved.
            bullet.X = tank.X + d.Between(0, 48);
            // Bullets move up and tanks down, so both speeds are added. With a tank at 100, speeds
            // 2 and 3 and an offset of 10, the bullet starts at 115 and ends at 112, 10 below the
            // tank's new top at 102.
            bullet.Y = tank.Y + tank.Speed + d.Between(0, 48) + bullet.Speed;
            break;
        default:
            // On or next to an edge of the tank's body, standing still.
            bullet.Speed = 0;
            bullet.Drift = 0;
            // Half of these go on the left or right edge at a random height, the rest on the top
            // or bottom edge.
            if (d.Chance(0.5)) {
                bullet.X = Near(d, tank.X + d.Pick({0.0f, 48.0f}));
                bullet.Y = tank.Y + d.Between(0, 48);
            } else {
                bullet.X = tank.X + d.Between(0, 48);
                bullet.Y = Near(d, tank.Y + d.Pick({0.0f, 48.0f}));
            }
            break;
    }
    return bullet;
}

}  // namespace

// Tanks are made before bullets, since many bullets are aimed at a tank. The same seed and size
// give the same draws, so adding or moving a draw changes the fields that follow and may upset the
// minimum counts in the tests. Fields not set here, such as Round, keep their values.
void MakeRandomField(Dice& d, const FieldSize& size) {
    auto& g = Game();
    g.GamePhase = PhasePlaying;
    g.Money = d.Chance(0.7) ? d.Pick({0, 99, 100, 101, 195, 200, 201, 500, 899, 900, 901, 1000})
                            : static_cast<int32_t>(d.Below(3000)) - 100;
    g.Score = static_cast<int32_t>(d.Below(5000));
    g.Lives = d.Pick({-1, 0, 0, 1, 2, 10});
    g.SkillVeterans = d.Chance(0.5);
    g.SkillAimedFire = d.Chance(0.3);
    g.SkillCoverFire = d.Chance(0.3);
    g.SkillTrenchMove = d.Chance(0.3);

    for (auto& row : TrenchGrid().Trenches) {
        for (TrenchCell& cell : row) {
            RandomCell(d, cell);
        }
    }

    std::vector<uint32_t> lanes;
    if (size.crowded) {
        // One to three draws that may repeat, so a crowded field can have a single lane.
        for (uint32_t n = 1 + d.Below(3); n > 0; --n) lanes.push_back(d.Below(LaneCount));
    } else {
        for (uint32_t lane = 0; lane < LaneCount; ++lane) lanes.push_back(lane);
    }

    auto& t = TankField();
    t.Tanks.clear();
    // A crowded field is at least half full: a maximum of 200 gives 100 to 200 tanks. Otherwise
    // the count runs from 0 to the maximum.
    const uint32_t tankCount = size.crowded ? size.maxTanks / 2 + d.Below(size.maxTanks / 2 + 1)
                                            : d.Below(size.maxTanks + 1);
    for (uint32_t i = 0; i < tankCount; ++i) {
        t.Tanks.push_back(RandomTank(d, t.Tanks, lanes));
    }
    t.TankCount = static_cast<int32_t>(t.Tanks.size());
    t.LastLane = static_cast<int32_t>(d.Below(LaneCount));
    // The lane summary is derived from the tanks, so it is rebuilt once the list is complete.
    RebuildLanes();

    auto& b = BulletField();
    b.Bullets.clear();
    const uint32_t bulletCount = size.crowded
                                     ? size.maxBullets / 2 + d.Below(size.maxBullets / 2 + 1)
                                     : d.Below(size.maxBullets + 1);
    for (uint32_t i = 0; i < bulletCount; ++i) {
        b.Bullets.push_back(RandomBullet(d, t.Tanks, lanes));
    }
    b.BulletCount = static_cast<int32_t>(b.Bullets.size());

    auto& e = ExplosionField();
    e.Explosions.clear();
    for (uint32_t i = d.Below(size.maxExplosions + 1); i > 0; --i) {
        e.Explosions.push_back(
            {d.Between(0, 760), d.Between(-48, 720), static_cast<uint8_t>(1 + d.Below(7))});
    }
    e.ExplosionCount = static_cast<int32_t>(e.Explosions.size());
}

void AddRandomArrivals(Dice& d) {
    // Chance and Below can both give 0, so about half the calls add no shots; the others add one
    // to five.
    for (uint32_t shots = d.Chance(0.6) ? d.Below(6) : 0; shots > 0; --shots) {
        const auto row = static_cast<int32_t>(d.Below(TrenchRows));
        const auto column = static_cast<int32_t>(d.Below(TrenchColumns));
        // Column 0 gives X 60, the middle of lane 0.
        AddBullet(column * 60 + 60, row * 60 + 574, d.Pick({1.0f, 3.0f, 5.1f, 9.3f}),
                  d.Pick({1.66f, 2.89f}), d.Pick({0.0f, 0.0f, 64.0f, -64.0f}));
    }
    if (d.Chance(0.3)) {
        auto& t = TankField();
        Tank tank;
        tank.Lane = static_cast<uint8_t>(d.Below(LaneCount));
        tank.X = LaneLeft(tank.Lane);
        tank.Y = d.Chance(0.5) ? -48.0f : d.Between(540, 720);
        tank.Life = d.Pick({11.0f, 1.5f, 0.5f});
        tank.Speed = d.Pick({0.205f, 0.345f, 3.0f});
        t.Tanks.push_back(tank);
        // The count is a separate field from the list's length and must follow the push.
        t.TankCount = static_cast<int32_t>(t.Tanks.size());
    }
    if (d.Chance(0.2)) {
        // The cell may already be occupied and is then overwritten, but it keeps its FirePhase and
        // Widget.
        TrenchCell& cell = TrenchGrid().Trenches[d.Below(TrenchRows)][d.Below(TrenchColumns)];
        cell.Life = d.Pick({10.0f, 0.015f});
        cell.Damage = 3;
        cell.SpeedOrIncome = 2;
        cell.Experience = 0;
    }
}
