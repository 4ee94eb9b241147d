// screen_checks.cpp: pixel measurements and the checks of the game's screens.
#include "screen_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace shot {

namespace {

// An area cut to the picture; empty when it lies outside.
Rect Clip(const Image& image, Rect area)
{
    // Working with edges instead of sizes makes an area that starts off the picture lose only its
    // hidden part: x -5 with width 20 becomes x 0 with width 15.
    const int x0 = std::max(area.x, 0);
    const int y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, image.width);
    const int y1 = std::min(area.y + area.height, image.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Calls visit for every pixel of the area; returns the number of pixels.
template <typename Visit>
long ForEachPixel(const Image& image, Rect area, Visit visit)
{
    const Rect r = Clip(image, area);
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            visit(image.At(x, y));
    // Counts the pixels left after clipping, so the averages built on it cover only what lies in
    // the picture.
    return long(r.width) * long(r.height);
}

// The share, 0 to 1, of the area's pixels that satisfy the predicate, whose bool is added as 0 or
// 1. An empty area gives 0 and avoids a division by zero.
template <typename Predicate>
double Fraction(const Image& image, Rect area, Predicate predicate)
{
    long hits = 0;
    const long count = ForEachPixel(image, area, [&](const uint8_t* p) { hits += predicate(p); });
    return count ? double(hits) / double(count) : 0;
}

// Returns pixels of the picture, not of the game's screen, so callers scale their limits by
// view.scale squared or divide the result by it.
template <typename Predicate>
long Count(const Image& image, Rect area, Predicate predicate)
{
    long hits = 0;
    ForEachPixel(image, area, [&](const uint8_t* p) { hits += predicate(p); });
    return hits;
}

// Every argument travels as a double, so the format may use only floating-point conversions; whole
// numbers are printed with %.0f. Arguments the format doesn't use are ignored, and text beyond 255
// characters is cut.
std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// ---- Limits ---------------------------------------------------------------
// Black at alpha 200 lets through 55 of 255 of what lies under it, so the
// briefing panel and the heads-up bar are at most luma 55 wherever no text is.
constexpr double kDarkLuma = 64;
// Share of dark pixels a dark panel keeps with its text on it.
constexpr double kDarkShare = 0.6;
// Mean channel difference above which two areas show different pictures;
// the same picture taken twice differs by about 0.
constexpr double kChanged = 12;
// A text figure that changed (a few glyphs in a wider area).
constexpr double kFigureChanged = 1.0;

// Share of the frame's length found at the frame's place: an orange line
// with the dark panel on both sides of it.
double FrameShare(const Image& shot, const View& view)
{
    const Rect f = BriefingFrame();
    // At scale 1 the search reaches 2 pixels and looks for dark 3 further on; at scale 2 these
    // become 4 and 6. The lower bounds keep both useful in small pictures.
    const int reach = std::max(1, int(std::lround(2 * view.scale)));  // rounding of the line
    const int side = std::max(3, int(std::lround(3 * view.scale)));   // dark on either side
    // Maps a game position to the picture first and adds dx and dy afterwards, so those two count
    // picture pixels. Outside the picture it returns null, which both the orange and the dark test
    // take as no match.
    auto pixel = [&](double gx, double gy, int dx, int dy) -> const uint8_t* {
        const int x = int(std::lround(view.offsetX + gx * view.scale)) + dx;
        const int y = int(std::lround(view.offsetY + gy * view.scale)) + dy;
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return nullptr;
        return shot.At(x, y);
    };
    auto dark = [](const uint8_t* p) { return p && Luma(p) <= kDarkLuma; };
    // A position on the line counts when an orange pixel lies within reach
    // across the line and the pixels side steps beyond that are dark.
    auto lineAt = [&](double gx, double gy, bool horizontal) {
        // The step runs across the line: up and down for a horizontal one, left and right for a
        // vertical one.
        const int ax = horizontal ? 0 : 1, ay = horizontal ? 1 : 0;
        for (int k = -reach; k <= reach; ++k) {
            const uint8_t* p = pixel(gx, gy, k * ax, k * ay);
            if (!p || !IsOrangeFrame(p)) continue;
            // Needing dark on both sides tells a thin line from a wide orange patch. With side 3,
            // orange found at k = 1 needs dark pixels at -2 and 4.
            if (dark(pixel(gx, gy, (k - side) * ax, (k - side) * ay)) &&
                dark(pixel(gx, gy, (k + side) * ax, (k + side) * ay)))
                return true;
        }
        return false;
    };
    int found = 0, total = 0;
    // The last column and row inside the frame: 147 + 490 - 1 = 636 and 275 + 170 - 1 = 444.
    const double right = f.x + f.width - 1, bottom = f.y + f.height - 1;
    // Corners are left out: the sides meet there.
    for (int gx = f.x + 8; gx <= f.x + f.width - 9; gx += 2) {
        found += lineAt(gx, f.y, true);
        found += lineAt(gx, bottom, true);
        total += 2;
    }
    for (int gy = f.y + 8; gy <= f.y + f.height - 9; gy += 2) {
        found += lineAt(f.x, gy, false);
        found += lineAt(right, gy, false);
        total += 2;
    }
    return total ? double(found) / double(total) : 0;
}

// The inside of the briefing panel, clear of its frame.
Rect PanelInside()
{
    const Rect f = BriefingFrame();
    return {f.x + 4, f.y + 4, f.width - 8, f.height - 8};
}

// Measures the game's screen only, so bars beside it in a picture of another shape don't count.
// Both figures must pass: a few strong colours could give spread without variety, and a faint
// gradient variety without spread.
Check NotFlat(const Image& shot, const View& view)
{
    const Rect all = ToShot(view, {0, 0, kScreenWidth, kScreenHeight});
    const double spread = LumaSpread(shot, all);
    // Counting stops at 5000, far above the 200 needed, so a reported 5000 means at least that
    // many.
    const int colours = DistinctColours(shot, all, 5000);
    Check c{"picture is not flat", spread >= 12 && colours >= 200, ""};
    c.detail =
        Format("luma spread %.1f (at least 12), %.0f colours (at least 200)", spread, colours);
    return c;
}

// The heads-up bar: dark, and yellow text at each of the six places where a
// heads-up text begins.
Check HeadsUp(const Image& shot, const View& view)
{
    constexpr int kTextX[] = {30, 150, 285, 375, 470, 610};
    const Rect bar = ToShot(view, HudBar());
    const double dark = FractionDark(shot, bar, kDarkLuma);
    // Glyph area grows with the square of the scale: 15 pixels at scale 1 become 60 at scale 2.
    const double minGlyphPixels = 15 * view.scale * view.scale;
    // Starts above any real count. Keeping the minimum means that one missing text fails the
    // check, however bright the other five are.
    double fewest = 1e9;
    for (int x : kTextX) {
        const long yellow = Count(shot, ToShot(view, {x, 2, 60, 20}), IsYellowText);
        fewest = std::min(fewest, double(yellow));
    }
    Check c{"heads-up bar with yellow text", dark >= kDarkShare && fewest >= minGlyphPixels, ""};
    c.detail = Format("dark share %.2f (at least %.2f), fewest yellow pixels at a text %.0f "
                      "(at least %.0f)",
                      dark, kDarkShare, fewest, minGlyphPixels);
    return c;
}

} // namespace

// ---- Measurements -------------------------------------------------------------

double Luma(const uint8_t* p)
{
    // The weights add up to 1, so black gives 0 and white 255, the same range as a channel.
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

double MeanLuma(const Image& image, Rect area)
{
    double sum = 0;
    const long count = ForEachPixel(image, area, [&](const uint8_t* p) { sum += Luma(p); });
    return count ? sum / double(count) : 0;
}

// The standard deviation of luma, gathered in one pass as the mean of the squares less the square
// of the mean. Half the pixels at 0 and half at 100 give 5000 - 2500 = 2500, so a spread of 50.
double LumaSpread(const Image& image, Rect area)
{
    double sum = 0, squares = 0;
    const long count = ForEachPixel(image, area, [&](const uint8_t* p) {
        const double l = Luma(p);
        sum += l;
        squares += l * l;
    });
    if (count == 0) return 0;
    const double mean = sum / double(count);
    // In an evenly coloured area rounding can push the difference slightly below zero, and the
    // square root would then be NaN.
    return std::sqrt(std::max(0.0, squares / double(count) - mean * mean));
}

int DistinctColours(const Image& image, Rect area, int cap)
{
    std::unordered_set<uint32_t> seen;
    const Rect r = Clip(image, area);
    // Both loops test the cap, so the scan ends at the pixel that reaches it and not at the end of
    // the row.
    for (int y = r.y; y < r.y + r.height && int(seen.size()) < cap; ++y)
        for (int x = r.x; x < r.x + r.width && int(seen.size()) < cap; ++x) {
            const uint8_t* p = image.At(x, y);
            seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    return int(seen.size());
}

double FractionDark(const Image& image, Rect area, double maxLuma)
{
    return Fraction(image, area, [&](const uint8_t* p) { return Luma(p) <= maxLuma; });
}

// Lays the two clipped areas on each other by their top left corners and compares the size they
// share, since rounding in ToShot can make them differ by a pixel. Returns 0 when they share
// nothing.
double MeanDifference(const Image& a, Rect areaA, const Image& b, Rect areaB)
{
    const Rect ra = Clip(a, areaA), rb = Clip(b, areaB);
    const int width = std::min(ra.width, rb.width), height = std::min(ra.height, rb.height);
    if (width <= 0 || height <= 0) return 0;
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = a.At(ra.x + x, ra.y + y);
            const uint8_t* q = b.At(rb.x + x, rb.y + y);
            // The bytes are promoted to int before subtracting, so a negative difference is kept
            // for std::abs.
            sum += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
        }
    // Averages over channels as well as pixels: a change of 30 in red alone, everywhere, gives 10.
    return sum / (3.0 * width * height);
}

// Red and green must be bright and close together, with blue well below both. (200, 180, 60)
// passes; (200, 120, 0) fails, as its gap of 80 exceeds a quarter of 200.
bool IsYellowText(const uint8_t* p)
{
    const double r = p[0], g = p[1], b = p[2];
    return r >= 110 && g >= 110 && b <= 0.6 * std::min(r, g) &&
           std::abs(r - g) <= 0.25 * std::max(r, g);
}

// The limits follow red, so a darker shade of the same hue still passes down to red 120. At red
// 200, green may run from 90 to 170 and blue up to 70.
bool IsOrangeFrame(const uint8_t* p)
{
    const double r = p[0], g = p[1], b = p[2];
    return r >= 120 && g >= 0.45 * r && g <= 0.85 * r && b <= 0.35 * r;
}

// Accepts reds through pale yellows; the gap of 20 between red and blue is what keeps pure white
// out.
bool IsFire(const uint8_t* p)
{
    const double r = p[0], g = p[1], b = p[2];
    return r >= 200 && g >= 0.3 * r && b <= g && r - b >= 20;
}

// ---- Screen geometry --------------------------------------------------------

View ViewOf(const Image& shot)
{
    View v;
    // The smaller ratio makes the whole game screen fit, and the offsets centre it. A picture
    // twice as wide as the screen but equally high gets scale 1 and a bar of half a screen width
    // on each side.
    v.scale = std::min(double(shot.width) / kScreenWidth, double(shot.height) / kScreenHeight);
    v.offsetX = (shot.width - kScreenWidth * v.scale) / 2;
    v.offsetY = (shot.height - kScreenHeight * v.scale) / 2;
    return v;
}

// Rounds the edges rather than the width, so neighbouring areas meet without gap or overlap. At
// scale 1.5 without offset, x 0 and x 1, each 1 wide, become 0 to 2 and 2 to 3.
Rect ToShot(const View& view, Rect screen)
{
    const int x0 = int(std::lround(view.offsetX + screen.x * view.scale));
    const int y0 = int(std::lround(view.offsetY + screen.y * view.scale));
    const int x1 = int(std::lround(view.offsetX + (screen.x + screen.width) * view.scale));
    const int y1 = int(std::lround(view.offsetY + (screen.y + screen.height) * view.scale));
    // Even a tiny area keeps one pixel, so shrinking alone can't make it empty.
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// These areas are in game screen pixels and must pass through ToShot before they are used on a
// picture.
Rect HudBar() { return {16, 0, 740, 24}; }
Rect BriefingPanel() { return {142, 270, 500, 180}; }
Rect BriefingFrame() { return {147, 275, 490, 170}; }
Rect StartButton() { return {335, 400, 117, 33}; }
// Cells repeat every 60 pixels and the area takes 48 of them: row 0, column 1 starts at (96, 584).
Rect CellArea(int row, int column) { return {column * 60 + 36, row * 60 + 584, 48, 48}; }
Rect SoldierButtonArea() { return {800, 30, 48, 64}; }
Rect MoneyFigure() { return {150, 2, 130, 20}; }
// Ends before the frames-per-second text at x 610.
Rect CartridgeFigure() { return {470, 2, 135, 20}; }
Rect SellButtonArea() { return {856, 464, 48, 25}; }

// ---- Checks -----------------------------------------------------------------

bool AllPassed(const std::vector<Check>& checks)
{
    // An empty list counts as passed.
    return std::all_of(checks.begin(), checks.end(), [](const Check& c) { return c.passed; });
}

std::string Report(const std::vector<Check>& checks)
{
    std::string text;
    // Both verdicts are five characters wide, which lines up the names.
    for (const Check& c : checks)
        text += std::string(c.passed ? "ok   " : "FAIL ") + c.name + ": " + c.detail + "\n";
    return text;
}

std::vector<Check> CheckBriefing(const Image& shot)
{
    const View view = ViewOf(shot);
    std::vector<Check> checks;
    checks.push_back(NotFlat(shot, view));
    checks.push_back(HeadsUp(shot, view));

    // The frame is left out here because its orange is not dark; FrameShare judges it separately.
    const double dark = FractionDark(shot, ToShot(view, PanelInside()), kDarkLuma);
    checks.push_back({"briefing panel is dark", dark >= kDarkShare,
                      Format("dark share %.2f (at least %.2f)", dark, kDarkShare)});

    const double frame = FrameShare(shot, view);
    checks.push_back({"orange frame around the panel", frame >= 0.8,
                      Format("found along %.2f of its length (at least 0.80)", frame)});

    // The start button lies on the panel and is drawn over its dark.
    const double buttonDark = FractionDark(shot, ToShot(view, StartButton()), kDarkLuma);
    checks.push_back({"start button on the panel", buttonDark <= 0.5,
                      Format("dark share %.2f (at most 0.50)", buttonDark)});
    return checks;
}

std::vector<Check> CheckPlay(const Image& before, const Image& after, int row, int column)
{
    // Each picture gets its own view, so the two may differ in size.
    const View vb = ViewOf(before), va = ViewOf(after);
    std::vector<Check> checks;
    checks.push_back(NotFlat(after, va));
    checks.push_back(HeadsUp(after, va));

    const Rect inside = PanelInside();
    const double darkAfter = FractionDark(after, ToShot(va, inside), kDarkLuma);
    const double lumaBefore = MeanLuma(before, ToShot(vb, inside));
    const double lumaAfter = MeanLuma(after, ToShot(va, inside));
    // Two conditions, because the battlefield may have dark parts of its own: the area must be
    // mostly not dark and also clearly brighter than before. A mean of 30 before needs at least 45
    // after.
    checks.push_back({"briefing panel gone", darkAfter < 0.5 && lumaAfter >= 1.5 * lumaBefore,
                      Format("dark share %.2f (below 0.50), mean luma %.1f against %.1f before "
                             "(at least 1.5 times)",
                             darkAfter, lumaAfter, lumaBefore)});

    const double frame = FrameShare(after, va);
    checks.push_back({"orange frame gone", frame <= 0.2,
                      Format("found along %.2f of its length (at most 0.20)", frame)});

    // Compares one game area between the two pictures, mapping it through each one's view.
    auto changed = [&](Rect screen) {
        return MeanDifference(before, ToShot(vb, screen), after, ToShot(va, screen));
    };
    const double shop = changed(SoldierButtonArea());
    checks.push_back({"shop shown after the start", shop >= kChanged,
                      Format("soldier button area changed by %.1f (at least %.0f)", shop,
                             kChanged)});

    // The empty cells to compare with: the two nearest in the same row.
    const int n1 = column <= 10 ? column + 1 : column - 1;
    const int n2 = column >= 1 ? column - 1 : column + 2;
    const Rect cell = ToShot(va, CellArea(row, column));
    const Rect empty1 = ToShot(va, CellArea(row, n1));
    const Rect empty2 = ToShot(va, CellArea(row, n2));
    // The smaller of the two differences counts, so the cell must be unlike both neighbours.
    const double toEmpty = std::min(MeanDifference(after, cell, after, empty1),
                                    MeanDifference(after, cell, after, empty2));
    // How much the background itself varies between cells. If the neighbours differ by 10, the
    // cell must differ by 20, above the fixed limit of 12.
    const double emptyPair = MeanDifference(after, empty1, after, empty2);
    checks.push_back({"cell unlike the empty cells",
                      toEmpty >= kChanged && toEmpty >= 2 * emptyPair,
                      Format("differs from its empty neighbours by %.1f (at least %.0f and twice "
                             "the %.1f between the neighbours)",
                             toEmpty, kChanged, emptyPair)});
    // The test above compares places within one picture; this one compares the same place over
    // time.
    const double cellChange = changed(CellArea(row, column));
    checks.push_back({"cell changed since the briefing", cellChange >= kChanged,
                      Format("changed by %.1f (at least %.0f)", cellChange, kChanged)});

    const double money = changed(MoneyFigure());
    checks.push_back({"money figure changed", money >= kFigureChanged,
                      Format("changed by %.2f (at least %.2f)", money, kFigureChanged)});

    const double whole = changed({0, 0, kScreenWidth, kScreenHeight});
    checks.push_back({"pictures differ", whole >= 3,
                      Format("mean difference %.1f (at least 3)", whole)});
    return checks;
}

// All three pictures are judged by the sell button's area alone: it must change on selecting,
// change again on clearing, and end up close to where it began.
std::vector<Check> CheckSelection(const Image& play, const Image& selected, const Image& cleared)
{
    const Rect sell = SellButtonArea();
    auto difference = [&](const Image& a, const Image& b) {
        return MeanDifference(a, ToShot(ViewOf(a), sell), b, ToShot(ViewOf(b), sell));
    };
    std::vector<Check> checks;
    const double shown = difference(play, selected);
    checks.push_back({"sell button shown for the selected soldier", shown >= kChanged,
                      Format("sell button area changed by %.1f (at least %.0f)", shown, kChanged)});
    const double gone = difference(selected, cleared);
    const double back = difference(play, cleared);
    // Differing from the selected picture isn't enough, since something else could have been drawn
    // there; the area must also match the unselected picture.
    checks.push_back({"selection cleared by the right button", gone >= kChanged && back <= 4,
                      Format("sell button area changed by %.1f (at least %.0f) and is %.1f from "
                             "the unselected picture (at most 4)",
                             gone, kChanged, back)});
    return checks;
}

std::vector<Check> CheckGameOver(const Image& shot)
{
    const View view = ViewOf(shot);
    std::vector<Check> checks;
    // A stricter luma limit than the panels use; the 5 percent left over makes room for the end
    // text.
    const double dark = FractionDark(shot, ToShot(view, {0, 0, kScreenWidth, kScreenHeight}), 40);
    checks.push_back({"screen is dark", dark >= 0.95,
                      Format("dark share %.3f (at least 0.950)", dark)});
    auto white = [](const uint8_t* p) { return p[0] >= 200 && p[1] >= 200 && p[2] >= 200; };
    const double textPixels = double(Count(shot, ToShot(view, {150, 280, 500, 70}), white));
    // Scales with the area, as for the heads-up glyphs: 150 pixels at scale 1, 600 at scale 2.
    const double minText = 150 * view.scale * view.scale;
    checks.push_back({"white end text in the middle", textPixels >= minText,
                      Format("%.0f white pixels (at least %.0f)", textPixels, minText)});
    // Starts 10 pixels below the text's area, which ends at 350, so the text's lower edge isn't
    // counted.
    const double elsewhere = double(Count(shot, ToShot(view, {0, 360, kScreenWidth, 408}), white));
    checks.push_back({"nothing else drawn", elsewhere == 0,
                      Format("%.0f white pixels below the text (none)", elsewhere)});
    const double yellow = double(Count(shot, ToShot(view, HudBar()), IsYellowText));
    checks.push_back(
        {"no heads-up line", yellow == 0, Format("%.0f yellow pixels (none)", yellow)});
    return checks;
}

std::vector<Check> CheckPause(const Image& play, const Image& paused, const Image& pausedLater,
                              const Image& resumed)
{
    // The sign: six letters of 5 x 7 blocks of 8 pixels, 99 blocks in all,
    // centred on the screen.
    const Rect sign{372, 356, 280, 56};
    // 99 blocks of 64 pixels make 6336. The sign counts as shown from about 5069 white pixels and
    // as gone below about 1267, which allows for blurred edges and for stray white in the
    // battlefield.
    const double signPixels = 99 * 8 * 8;
    const Rect field{0, 24, 768, 300};  // battlefield above the sign
    auto white = [](const uint8_t* p) { return p[0] >= 250 && p[1] >= 250 && p[2] >= 250; };
    auto whiteIn = [&](const Image& shot) {
        const View view = ViewOf(shot);
        // Dividing by the scale squared turns the count into game screen pixels, so one limit
        // serves pictures of every size.
        return double(Count(shot, ToShot(view, sign), white)) / (view.scale * view.scale);
    };
    auto fieldLuma = [&](const Image& shot) { return MeanLuma(shot, ToShot(ViewOf(shot), field)); };
    std::vector<Check> checks;
    const double shown = whiteIn(paused);
    checks.push_back({"PAUSED sign shown", shown >= 0.8 * signPixels,
                      Format("%.0f white pixels in the sign (at least %.0f)", shown,
                             0.8 * signPixels)});
    // Compared as a ratio to the picture before the pause, so the test doesn't depend on how
    // bright the battlefield is.
    const double before = fieldLuma(play), veiled = fieldLuma(paused);
    checks.push_back({"picture darkened", veiled <= 0.75 * before,
                      Format("battlefield luma %.1f paused, %.1f before (at most 0.75 of it)",
                             veiled, before)});
    const Rect whole{0, 0, kScreenWidth, kScreenHeight};
    // Compares two pictures taken during the pause; the limit is so small that hardly any movement
    // gets through.
    const double moved = MeanDifference(paused, ToShot(ViewOf(paused), whole), pausedLater,
                                        ToShot(ViewOf(pausedLater), whole));
    checks.push_back({"picture stands still", moved < 0.01,
                      Format("mean difference %.4f between the paused pictures (under 0.01)",
                             moved)});
    const double left = whiteIn(resumed), after = fieldLuma(resumed);
    checks.push_back({"sign gone after going on", left < 0.2 * signPixels,
                      Format("%.0f white pixels in the sign's place (under %.0f)", left,
                             0.2 * signPixels)});
    // Asks for 0.85 and not equality, because the battlefield may look different once play goes
    // on.
    checks.push_back({"veil gone after going on", after >= 0.85 * before,
                      Format("battlefield luma %.1f, %.1f before the pause (at least 0.85 of it)",
                             after, before)});
    return checks;
}

// Returns the number of fire pixels, 0 to 256, in the fullest 16 x 16 square, so scattered sparks
// count for less than one compact blaze.
int LargestFire(const Image& shot)
{
    const View view = ViewOf(shot);
    // Fire pixels per game screen pixel, then the best 16 x 16 square.
    constexpr int kLeft = 16, kTop = 24, kWidth = 752, kHeight = 554;
    std::vector<int> fire(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Samples the middle of each game pixel, one sample whatever the picture's scale: at
            // scale 1 without offset, x = 0 reads column int(16.5) = 16.
            const int sx = int(view.offsetX + (kLeft + x + 0.5) * view.scale);
            const int sy = int(view.offsetY + (kTop + y + 0.5) * view.scale);
            // Only the far edges need testing, as the offsets from ViewOf are not negative.
            if (sx < shot.width && sy < shot.height)
                fire[size_t(y) * kWidth + size_t(x)] = IsFire(shot.At(sx, sy));
        }
    int best = 0;
    // Squares are tried every 4 pixels, which saves work but can miss a few pixels of a fire lying
    // between two positions.
    for (int y = 0; y + 16 <= kHeight; y += 4)
        for (int x = 0; x + 16 <= kWidth; x += 4) {
            int count = 0;
            for (int dy = 0; dy < 16; ++dy)
                for (int dx = 0; dx < 16; ++dx)
                    count += fire[size_t(y + dy) * kWidth + size_t(x + dx)];
            best = std::max(best, count);
        }
    return best;
}

bool CartridgesChanged(const Image& before, const Image& after)
{
    // Uses the low limit for figures, because a changed digit alters only a few pixels of the
    // area.
    const Rect area = CartridgeFigure();
    return MeanDifference(before, ToShot(ViewOf(before), area), after,
                          ToShot(ViewOf(after), area)) >= kFigureChanged;
}

} // namespace shot
