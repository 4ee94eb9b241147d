// bullets.cpp: the soldiers' bullets: flying up (and sideways while drifting),
// hitting tanks, leaving the top of the screen, and their drawing.
#include "battlefield/bullets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "battlefield/tanks.h"
#include "core/asset_pack.h"
#include "core/engine/binding.h"
#include "core/game_state.h"

BulletState& BulletField() {
    static BulletState s;
    return s;
}

namespace {

constexpr float DriftStep = 0.25f;
constexpr int32_t AngleRight = 10;
constexpr int32_t AngleLeft = 350;
constexpr float PurgeY = -16;  // above this a bullet has left the screen
constexpr float TankSize = 48;
constexpr uint8_t LastFrame = 9;

// The tanks sorted by their left edge, then by their top edge, so that a
// bullet finds the bodies around its point by binary search. Bullets lower a
// tank's life but never move one, so one index serves a whole hit sweep.
struct TankIndex {
    struct Column {
        float x;        // the left edge shared by the column's tanks
        size_t begin;   // its entries, by top edge
        size_t end;
    };
    std::vector<Column> columns;    // by left edge
    std::vector<int32_t> entries;   // spawn index of each tank, by column, then top edge
    std::vector<float> tops;        // the top edge of each entry
    // firstSpawned[k][i]: the smallest spawn index among entries i .. i + 2^k - 1.
    std::vector<std::vector<int32_t>> firstSpawned;
};

TankIndex& Index() {
    static TankIndex index;
    return index;
}

void BuildTankIndex(TankIndex& index, const std::vector<Tank>& tanks) {
    index.columns.clear();
    index.entries.clear();
    index.tops.clear();
    for (size_t i = 0; i < tanks.size(); ++i) {
        // A body at a position that is not a number holds no point.
        if (!std::isnan(tanks[i].X) && !std::isnan(tanks[i].Y)) {
            index.entries.push_back(static_cast<int32_t>(i));
        }
    }
    std::sort(index.entries.begin(), index.entries.end(), [&](int32_t a, int32_t b) {
        const Tank& p = tanks[a];
        const Tank& q = tanks[b];
        if (p.X != q.X) return p.X < q.X;
        if (p.Y != q.Y) return p.Y < q.Y;
        return a < b;
    });
    for (size_t i = 0; i < index.entries.size(); ++i) {
        const Tank& tank = tanks[index.entries[i]];
        index.tops.push_back(tank.Y);
        if (index.columns.empty() || index.columns.back().x != tank.X) {
            index.columns.push_back({tank.X, i, i});
        }
        index.columns.back().end = i + 1;
    }
    const size_t n = index.entries.size();
    const size_t levels = n == 0 ? 0 : std::bit_width(n);
    index.firstSpawned.resize(std::max<size_t>(levels, 1));
    index.firstSpawned[0] = index.entries;
    for (size_t k = 1; k < levels; ++k) {
        const std::vector<int32_t>& below = index.firstSpawned[k - 1];
        std::vector<int32_t>& level = index.firstSpawned[k];
        const size_t half = size_t{1} << (k - 1);
        level.resize(n - 2 * half + 1);
        for (size_t i = 0; i < level.size(); ++i) {
            level[i] = std::min(below[i], below[i + half]);
        }
    }
}

// The smallest spawn index among entries begin .. end - 1 (begin < end).
int32_t FirstSpawned(const TankIndex& index, size_t begin, size_t end) {
    const size_t k = std::bit_width(end - begin) - 1;
    const std::vector<int32_t>& level = index.firstSpawned[k];
    return std::min(level[begin], level[end - (size_t{1} << k)]);
}

// The first position in values[begin .. end) at which holds turns false (it
// holds for a prefix). The halving step picks its side without a branch: the
// heights of bullets and tanks are random to the processor, and a mispredicted
// branch costs more than the comparison.
template <typename Predicate>
size_t PartitionPoint(const std::vector<float>& values, size_t begin, size_t end,
                      Predicate holds) {
    if (begin == end) {
        return begin;
    }
    const float* base = values.data() + begin;
    for (size_t n = end - begin; n > 1;) {
        const size_t half = n / 2;
        base = holds(base[half]) ? base + half : base;
        n -= half;
    }
    return static_cast<size_t>(base - values.data()) + (holds(*base) ? 1 : 0);
}

// Of the bodies at tops[begin .. to), all with their top edge above y, the
// first whose bottom edge is past y: those that reach y lie just before to, so
// the search steps back from there in growing strides before it halves.
size_t FirstReaching(const std::vector<float>& tops, size_t begin, size_t to, float y) {
    const auto fallsShort = [y](float top) { return !(y < top + TankSize); };
    size_t low = to;  // every body in tops[low .. to) reaches y
    for (size_t stride = 1; low > begin; stride *= 2) {
        const size_t probe = low - std::min(stride, low - begin);
        if (fallsShort(tops[probe])) {
            return PartitionPoint(tops, probe + 1, low, fallsShort);
        }
        low = probe;
    }
    return begin;
}

// The first tank in spawn order whose body holds the point strictly inside
// (as PointInRect tests it), or -1.
int32_t FirstTankAt(const TankIndex& index, float x, float y) {
    if (std::isnan(x) || std::isnan(y)) {
        return -1;
    }
    int32_t first = -1;
    // Columns left of the point, nearest first; a column whose right edge is not
    // past the point ends the search, as every column further left does the same.
    auto column = std::lower_bound(index.columns.begin(), index.columns.end(), x,
                                   [](const TankIndex::Column& c, float at) { return c.x < at; });
    while (column != index.columns.begin()) {
        --column;
        if (!(x < column->x + TankSize)) {
            break;
        }
        // Bodies whose top edge is above the point and whose bottom edge is past it.
        const size_t to = PartitionPoint(index.tops, column->begin, column->end,
                                         [y](float top) { return top < y; });
        const size_t from = FirstReaching(index.tops, column->begin, to, y);
        if (from < to) {
            const int32_t found = FirstSpawned(index, from, to);
            if (first < 0 || found < first) {
                first = found;
            }
        }
    }
    return first;
}

// Has the same effect as hit pass after hit pass from the first bullet until
// one finds no bullet in a tank, in one sweep. A hit only lowers a tank's life,
// so every bullet before the one that hit still lies in no tank, and the next
// pass would pick up where this one stopped. Each bullet in turn hits the first
// tank in spawn order that holds it and is used up; the others stay in order.
void HitSweep() {
    auto& b = BulletField();
    auto& t = TankField();
    if (t.Tanks.empty() || b.Bullets.empty()) {
        return;
    }
    TankIndex& index = Index();
    BuildTankIndex(index, t.Tanks);
    size_t kept = 0;
    for (size_t i = 0; i < b.Bullets.size(); ++i) {
        const Bullet& bullet = b.Bullets[i];
        const int32_t hit = FirstTankAt(index, bullet.X, bullet.Y);
        if (hit >= 0) {
            // Tanks are removed later in the tick, so one below 1 life still
            // soaks up bullets until then.
            Tank& tank = t.Tanks[hit];
            tank.Life = tank.Life - bullet.Damage;
            continue;
        }
        b.Bullets[kept++] = bullet;
    }
    b.Bullets.resize(kept);
    b.BulletCount = static_cast<int32_t>(b.Bullets.size());
}

}  // namespace

void LoadBulletTexture() {
    BulletField().Texture = LoadPackFrames(8, 8, 32);
}

void AddBullet(int32_t x, int32_t y, float damage, float speed, float drift) {
    auto& g = Game();
    auto& b = BulletField();
    Bullet bullet;
    bullet.Damage = damage;
    bullet.Speed = speed;
    bullet.X = static_cast<float>(x);
    bullet.Y = static_cast<float>(y);
    bullet.Drift = drift;
    bullet.Frame = 0;
    bullet.Angle = 0;
    b.Bullets.push_back(bullet);
    // Every shot scores, hit or miss.
    g.Score += 1;
    b.BulletCount = static_cast<int32_t>(b.Bullets.size());
}

void PurgeBullets() {
    auto& b = BulletField();
    // One stable sweep; the bullets that stay keep their order.
    std::erase_if(b.Bullets, [](const Bullet& bullet) { return bullet.Y < PurgeY; });
    b.BulletCount = static_cast<int32_t>(b.Bullets.size());
}

void MoveBullets() {
    auto& b = BulletField();
    for (Bullet& bullet : b.Bullets) {
        bullet.Y -= bullet.Speed;
        // The angle follows the drift as it stood before this tick's step.
        if (bullet.Drift == 0) {
            bullet.Angle = 0;
        } else if (bullet.Drift > 0) {
            bullet.X += DriftStep;
            bullet.Drift -= DriftStep;
            bullet.Angle = AngleRight;
        } else {
            bullet.X -= DriftStep;
            bullet.Drift += DriftStep;
            bullet.Angle = AngleLeft;
        }
    }
}

void UpdateBullets() {
    MoveBullets();
    PurgeBullets();
    HitSweep();
}

void AdvanceBulletFrames() {
    auto& b = BulletField();
    for (Bullet& bullet : b.Bullets) {
        bullet.Frame = bullet.Frame < LastFrame ? bullet.Frame + 1 : 1;
    }
}

void DrawBullets() {
    auto& b = BulletField();
    for (const Bullet& bullet : b.Bullets) {
        eng::spr_aDraw(b.Texture, bullet.X, bullet.Y, 8, 32, static_cast<float>(bullet.Angle),
                       bullet.Frame, 255, KVX_SPR_BLEND);
    }
}
