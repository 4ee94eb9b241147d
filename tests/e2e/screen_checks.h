// screen_checks.h: what a screenshot of the game must show, measured in pixels.
//
// The measurements (mean luma, share of pixels of a kind, difference of
// two areas) work on any picture. The checks know the game's screen: the
// heads-up bar, the briefing panel and its frame, the start button, the trench
// cells and the shop. A screenshot is the game window's content; when the
// window is not 1024 x 768 the game's picture is scaled to fit it, centred, as
// the engine letterboxes it, and every area is mapped the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_image.h"

namespace shot {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// ---- Measurements over an area of a picture (clipped to the picture) ---------

double Luma(const uint8_t* pixel);
double MeanLuma(const Image& image, Rect area);
// Standard deviation of the luma: 0 for a flat area.
double LumaSpread(const Image& image, Rect area);
// Number of different colours, counting stops at cap.
int DistinctColours(const Image& image, Rect area, int cap);
// Fraction of the area's pixels whose luma is at most maxLuma.
double FractionDark(const Image& image, Rect area, double maxLuma);
// Mean absolute difference per channel (0 to 255) between two areas of the
// same size, area a of picture a against area b of picture b.
double MeanDifference(const Image& a, Rect areaA, const Image& b, Rect areaB);

// Colour classes of the game's screen, as they come out after blending.
bool IsYellowText(const uint8_t* pixel);   // heads-up text, 0xFFFF00 over the dark bar
bool IsOrangeFrame(const uint8_t* pixel);  // briefing frame, 0xFFAA00 at alpha 160
bool IsFire(const uint8_t* pixel);         // white-yellow to orange fire of an explosion

// ---- The game's screen inside a screenshot ----------------------------------

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Where the game's 1024 x 768 picture lies in a screenshot.
struct View {
    double scale = 1;
    double offsetX = 0, offsetY = 0;
};
View ViewOf(const Image& shot);
// A game screen area in screenshot pixels.
Rect ToShot(const View& view, Rect screen);

// Game screen areas.
Rect HudBar();
Rect BriefingPanel();
Rect BriefingFrame();
Rect StartButton();
Rect CellArea(int row, int column);
Rect SoldierButtonArea();
Rect MoneyFigure();      // "Money: " and its figure on the heads-up line
Rect CartridgeFigure();  // "Patrons: " and its figure
Rect SellButtonArea();

// ---- Checks -------------------------------------------------------------------

struct Check {
    std::string name;
    bool passed = false;
    std::string detail;  // the measured values against their limits
};

bool AllPassed(const std::vector<Check>& checks);
// One line per check, "ok" or "FAIL", name and detail.
std::string Report(const std::vector<Check>& checks);

// The briefing screen: not a flat picture, the heads-up bar with its six
// yellow texts, the dark briefing panel, its orange frame, the start button.
std::vector<Check> CheckBriefing(const Image& shot);

// A moment of play after the start and after a soldier was bought into the
// cell (row, column): taken against the briefing screenshot before the start.
// Not flat, heads-up bar shown, briefing panel and frame gone, the shop shown,
// the cell's picture changed and clearly unlike the empty cells beside it,
// the money figure changed, the pictures differ.
std::vector<Check> CheckPlay(const Image& before, const Image& after, int row, int column);

// A soldier selected and the selection cleared again with the right mouse
// button: the sell button appears in the selected picture and is gone again
// in the cleared one, which shows the command panel as the play picture did.
std::vector<Check> CheckSelection(const Image& play, const Image& selected, const Image& cleared);

// The end of a lost game: a dark screen with nothing but the white text
// "GAME OVER" around x 400, y 300.
std::vector<Check> CheckGameOver(const Image& shot);

// The engine's pause against a picture of the play before it: paused, the
// picture is darkened with white block letters "PAUSED" across its middle,
// and a second paused picture taken seconds later is the same; after going
// on, the sign and the veil are gone.
std::vector<Check> CheckPause(const Image& play, const Image& paused, const Image& pausedLater,
                              const Image& resumed);

// The most fire pixels in any 16 x 16 square of the battlefield above the
// trenches, in game screen pixels (0 to 256). A bullet's thin tracer fills
// well under half a square; an explosion's fireball fills most of it.
int LargestFire(const Image& shot);

// True when the cartridge figure differs between the two screenshots: a
// soldier has fired.
bool CartridgesChanged(const Image& before, const Image& after);

} // namespace shot
