// field_snapshot.cpp: copying the battlefield's records and telling two copies apart.
#include "field_snapshot.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace {

// Collects the differences as text lines, up to a limit.
class Differ {
public:
    // A limit of 0 is allowed: no line is stored, but differences are still counted, so Text() is
    // not empty when the copies differ.
    explicit Differ(size_t maxLines) : maxLines_(maxLines) {}

    // Floats match only bit for bit: 0 and -0 differ, and so does any rounding.
    void Float(const std::string& what, float a, float b) {
        // Comparing with == would treat 0 and -0 as equal and a NaN as different from itself.
        // Comparing the bits avoids both.
        if (std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(b)) {
            std::ostringstream line;
            // Nine significant digits are enough to tell two neighbouring floats apart in decimal.
            line.precision(9);
            line << what << ": " << a << " (0x" << std::hex << std::bit_cast<uint32_t>(a)
                 << ") vs " << std::dec << b << " (0x" << std::hex << std::bit_cast<uint32_t>(b)
                 << ")";
            Add(line.str());
        }
    }
    // Both arguments must have the same type T, which needs == and unary plus. Floats belong in
    // Float(), since == would miss 0 against -0.
    template <typename T>
    void Value(const std::string& what, const T& a, const T& b) {
        if (!(a == b)) {
            std::ostringstream line;
            // The unary plus promotes small integers to int. Without it a uint8_t such as a lane
            // number 7 would be printed as a character, not as "7".
            line << what << ": " << +a << " vs " << +b;
            Add(line.str());
        }
    }
    // Compares the addresses, not what they point to: two equal objects at different addresses
    // count as a difference.
    void Pointer(const std::string& what, const void* a, const void* b) {
        if (a != b) Add(what + ": handles differ");
    }
    void Add(const std::string& line) {
        // Counts lines past the limit too. With a limit of 12 and 15 differences, 12 lines are
        // kept and Text() ends in "... and 3 more".
        ++count_;
        if (lines_.size() < maxLines_) lines_.push_back(line);
    }
    // Returns "" exactly when nothing was added, which callers take to mean that the two copies
    // agree.
    std::string Text() const {
        std::string text;
        for (const std::string& line : lines_) text += line + "\n";
        if (count_ > lines_.size()) {
            text += "... and " + std::to_string(count_ - lines_.size()) + " more\n";
        }
        return text;
    }

private:
    size_t maxLines_;
    // The differences found so far, stored or not; lines_ holds the first of them, up to
    // maxLines_.
    size_t count_ = 0;
    std::vector<std::string> lines_;
};

// At("tank", 3, "Life") gives "tank 3 Life". The tests search the text for labels such as "bullet
// 0 X", so a change of format breaks them.
std::string At(const char* record, size_t index, const char* field) {
    return std::string(record) + " " + std::to_string(index) + " " + field;
}

// The fields are listed by hand here and in the functions below. A field added to a record goes
// unnoticed by the comparison until it gets a line of its own.
void CompareGame(Differ& d, const GameState& a, const GameState& b) {
    d.Value("GamePhase", a.GamePhase, b.GamePhase);
    d.Value("Money", a.Money, b.Money);
    d.Value("Score", a.Score, b.Score);
    d.Value("Round", a.Round, b.Round);
    d.Value("RoundCycles", a.RoundCycles, b.RoundCycles);
    d.Value("CycleTick", a.CycleTick, b.CycleTick);
    d.Value("Lives", a.Lives, b.Lives);
    d.Value("Cartridges", a.Cartridges, b.Cartridges);
    d.Value("InfoTopic", a.InfoTopic, b.InfoTopic);
    d.Value("SkillAimedFire", a.SkillAimedFire, b.SkillAimedFire);
    d.Value("SkillCoverFire", a.SkillCoverFire, b.SkillCoverFire);
    d.Value("SkillTrenchMove", a.SkillTrenchMove, b.SkillTrenchMove);
    d.Value("SkillVeterans", a.SkillVeterans, b.SkillVeterans);
    d.Value("TrenchFrame", a.TrenchFrame, b.TrenchFrame);
    d.Value("MusicOn", a.MusicOn, b.MusicOn);
    d.Pointer("DataPath", a.DataPath, b.DataPath);
    d.Value("SelectedRow", a.SelectedRow, b.SelectedRow);
    d.Value("SelectedColumn", a.SelectedColumn, b.SelectedColumn);
    d.Value("SelectionKind", a.SelectionKind, b.SelectionKind);
    d.Pointer("WaveTimer", a.WaveTimer, b.WaveTimer);
    d.Pointer("MainFont", a.MainFont, b.MainFont);
}

void CompareGrid(Differ& d, const TrenchGridState& a, const TrenchGridState& b) {
    for (int row = 0; row < TrenchRows; ++row) {
        for (int column = 0; column < TrenchColumns; ++column) {
            const TrenchCell& p = a.Trenches[row][column];
            const TrenchCell& q = b.Trenches[row][column];
            const std::string cell =
                "cell " + std::to_string(row) + "," + std::to_string(column) + " ";
            d.Pointer(cell + "Widget", p.Widget, q.Widget);
            d.Float(cell + "Life", p.Life, q.Life);
            d.Float(cell + "SpeedOrIncome", p.SpeedOrIncome, q.SpeedOrIncome);
            d.Value(cell + "FirePhase", p.FirePhase, q.FirePhase);
            d.Float(cell + "Damage", p.Damage, q.Damage);
            d.Float(cell + "Experience", p.Experience, q.Experience);
        }
    }
    d.Pointer("EmptyTrenchTexture", a.EmptyTrenchTexture, b.EmptyTrenchTexture);
}

void CompareTanks(Differ& d, const TankState& a, const TankState& b) {
    d.Value("TankCount", a.TankCount, b.TankCount);
    // The loop below stops at the end of the shorter list, so this line is what reports extra
    // tanks at the end of the longer one.
    d.Value("Tanks length", a.Tanks.size(), b.Tanks.size());
    // Tanks are matched by index. If one side removed a tank from the middle, the later ones shift
    // and may all be reported.
    for (size_t i = 0; i < a.Tanks.size() && i < b.Tanks.size(); ++i) {
        const Tank& p = a.Tanks[i];
        const Tank& q = b.Tanks[i];
        d.Float(At("tank", i, "Life"), p.Life, q.Life);
        d.Float(At("tank", i, "Speed"), p.Speed, q.Speed);
        d.Value(At("tank", i, "Lane"), p.Lane, q.Lane);
        d.Float(At("tank", i, "X"), p.X, q.X);
        d.Float(At("tank", i, "Y"), p.Y, q.Y);
        d.Value(At("tank", i, "Frame"), p.Frame, q.Frame);
        d.Value(At("tank", i, "FrameTicks"), p.FrameTicks, q.FrameTicks);
    }
    for (size_t lane = 0; lane < LaneCount; ++lane) {
        // TopY is compared for unoccupied lanes as well, so a leftover value in an empty lane
        // counts as a difference.
        d.Value(At("lane", lane, "Occupied"), a.Lanes[lane].Occupied, b.Lanes[lane].Occupied);
        d.Float(At("lane", lane, "TopY"), a.Lanes[lane].TopY, b.Lanes[lane].TopY);
    }
    d.Value("LastLane", a.LastLane, b.LastLane);
}

void CompareBullets(Differ& d, const BulletState& a, const BulletState& b) {
    d.Value("BulletCount", a.BulletCount, b.BulletCount);
    d.Value("Bullets length", a.Bullets.size(), b.Bullets.size());
    // Order matters here: the same bullets in another order are a difference.
    for (size_t i = 0; i < a.Bullets.size() && i < b.Bullets.size(); ++i) {
        const Bullet& p = a.Bullets[i];
        const Bullet& q = b.Bullets[i];
        d.Float(At("bullet", i, "Damage"), p.Damage, q.Damage);
        d.Float(At("bullet", i, "Speed"), p.Speed, q.Speed);
        d.Float(At("bullet", i, "X"), p.X, q.X);
        d.Float(At("bullet", i, "Y"), p.Y, q.Y);
        d.Float(At("bullet", i, "Drift"), p.Drift, q.Drift);
        d.Value(At("bullet", i, "Frame"), p.Frame, q.Frame);
        d.Value(At("bullet", i, "Angle"), p.Angle, q.Angle);
    }
}

void CompareExplosions(Differ& d, const ExplosionState& a, const ExplosionState& b) {
    d.Value("ExplosionCount", a.ExplosionCount, b.ExplosionCount);
    d.Value("Explosions length", a.Explosions.size(), b.Explosions.size());
    for (size_t i = 0; i < a.Explosions.size() && i < b.Explosions.size(); ++i) {
        const Explosion& p = a.Explosions[i];
        const Explosion& q = b.Explosions[i];
        d.Float(At("explosion", i, "X"), p.X, q.X);
        d.Float(At("explosion", i, "Y"), p.Y, q.Y);
        d.Value(At("explosion", i, "Frame"), p.Frame, q.Frame);
    }
}

bool SameCall(const rec::Call& a, const rec::Call& b) {
    // The sizes must match before memcmp, which reads a.num.size() doubles from both sides. Empty
    // lists are settled before it, as data() may then be null.
    if (a.name != b.name || a.text != b.text || a.num.size() != b.num.size()) return false;
    // Arguments too are compared bit for bit.
    return a.num.empty() ||
           std::memcmp(a.num.data(), b.num.data(), a.num.size() * sizeof(double)) == 0;
}

void CompareCalls(Differ& d, const std::vector<rec::Call>& a, const std::vector<rec::Call>& b) {
    // Reports a sequence that is merely the start of the other, where the loop finds no differing
    // pair.
    d.Value("engine calls", a.size(), b.size());
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!SameCall(a[i], b[i])) {
            d.Add("engine call " + std::to_string(i) + ": " + rec::Dump({a[i]}) + " vs " +
                  rec::Dump({b[i]}));
            // One missing or extra call puts all later pairs out of step, so the first mismatch is
            // the useful one.
            return;
        }
    }
}

}  // namespace

// The initialisers follow the member order of FieldSnapshot. Handles are copied as addresses, so
// the objects behind them are shared with the live records, not saved.
FieldSnapshot TakeSnapshot() {
    return {Game(), TrenchGrid(), TankField(), BulletField(), ExplosionField()};
}

// Assigns into the live records. The tank, bullet and explosion lists may get new storage, so
// references to their elements must be taken again afterwards.
void RestoreSnapshot(const FieldSnapshot& snapshot) {
    Game() = snapshot.game;
    TrenchGrid() = snapshot.grid;
    TankField() = snapshot.tanks;
    BulletField() = snapshot.bullets;
    ExplosionField() = snapshot.explosions;
}

// Side a is printed to the left of "vs". The calls come last and share maxLines with the records,
// so many field differences can push the differing call into the "more" count.
std::string Differences(const FieldSnapshot& a, const std::vector<rec::Call>& callsA,
                        const FieldSnapshot& b, const std::vector<rec::Call>& callsB,
                        size_t maxLines) {
    Differ d(maxLines);
    CompareGame(d, a.game, b.game);
    CompareGrid(d, a.grid, b.grid);
    CompareTanks(d, a.tanks, b.tanks);
    CompareBullets(d, a.bullets, b.bullets);
    CompareExplosions(d, a.explosions, b.explosions);
    CompareCalls(d, callsA, callsB);
    return d.Text();
}
