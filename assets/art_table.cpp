// art_table.cpp: the pack's art table and the frame-by-frame rendering.
#include "art_table.h"

#include "battlefield/trench_grid.h"

namespace art {

namespace {
// Ties the pack's entry numbers to frame sizes, frame counts and drawing procedures, and turns a
// row of that table into a picture. RenderEntry makes a strip wide enough for the row's frames,
// then calls the row's procedure once per frame with the row's Param. The font page and
// placeholder rows have a null Draw, so a caller must sort them out by Kind before rendering.
constexpr auto D = EntryKind::Drawn;
// The trench cell pictures are the size of the game's cells.
constexpr int Cell = TrenchCellSize;
} // namespace

// A row's place must match its Number, since the generator stops at the first row that breaks the
// sequence. Param means whatever the row's procedure makes of it: the skill rows 30, 40, 41 and 42
// pass 3, 0, 2 and 1, which index the icon list in DrawSkillButton and so need not follow pack
// order.
const std::array<ArtEntry, PackEntryCount> ArtTable = {{
    {1, "font glyph page", EntryKind::FontPage, 0, 0, 0, nullptr, 0},
    {2, "shop: derrick 1", D, 48, 64, 3, DrawDerrickButton, 1},
    {3, "shop: derrick 2", D, 48, 64, 3, DrawDerrickButton, 2},
    {4, "shop: derrick 3", D, 48, 64, 3, DrawDerrickButton, 3},
    {5, "shop: soldier 1", D, 48, 64, 3, DrawSoldierButton, 1},
    {6, "shop: soldier 2", D, 48, 64, 3, DrawSoldierButton, 2},
    {7, "shop: soldier 3", D, 48, 64, 3, DrawSoldierButton, 3},
    {8, "bullet tracer", D, 8, 32, 9, DrawBullet, 0},
    {9, "unused", EntryKind::Placeholder, 1, 1, 0, nullptr, 0},
    {10, "panel row plate", D, 240, 60, 0, DrawRowPlate, 0},
    {11, "cell: derrick 1", D, Cell, Cell, 2, DrawDerrickCell, 1},
    {12, "cell: derrick 2", D, Cell, Cell, 2, DrawDerrickCell, 2},
    {13, "cell: derrick 3", D, Cell, Cell, 2, DrawDerrickCell, 3},
    {14, "shop: 10 cartridges", D, 48, 64, 3, DrawCartridgeButton, 1},
    {15, "shop: 21 cartridges", D, 48, 64, 3, DrawCartridgeButton, 2},
    {16, "shop: 32 cartridges", D, 48, 64, 3, DrawCartridgeButton, 3},
    {17, "SELL button", D, 48, 25, 3, DrawSellButton, 0},
    {18, "tank trail", D, 48, 48, 0, DrawTankTrail, 0},
    {19, "cell: empty", D, Cell, Cell, 2, DrawEmptyCell, 0},
    {20, "border strip", D, 16, 64, 0, DrawBorderStrip, 0},
    {21, "tank", D, 48, 48, 4, DrawTank, 0},
    {22, "section title plate", D, 240, 24, 0, DrawTitlePlate, 0},
    {23, "cell: soldier 1", D, Cell, Cell, 2, DrawSoldierCell, 1},
    {24, "cell: soldier 2", D, Cell, Cell, 2, DrawSoldierCell, 2},
    {25, "cell: soldier 3", D, Cell, Cell, 2, DrawSoldierCell, 3},
    {26, "sound check box", D, 12, 12, 2, DrawCheckBox, 0},
    {27, "ground", D, 128, 128, 0, DrawGround, 0},
    {28, "shop: derrick 4", D, 48, 64, 3, DrawDerrickButton, 4},
    {29, "shop: soldier 4", D, 48, 64, 3, DrawSoldierButton, 4},
    {30, "skill: veterans", D, 48, 64, 3, DrawSkillButton, 3},
    {31, "explosion", D, 48, 48, 6, DrawExplosion, 0},
    {32, "unused", EntryKind::Placeholder, 1, 1, 0, nullptr, 0},
    {33, "pennant", D, 14, 24, 7, DrawPennant, 0},
    {34, "arrow down", D, 16, 16, 0, DrawMoveArrow, 0},
    {35, "arrow up", D, 16, 16, 0, DrawMoveArrow, 1},
    {36, "arrow left", D, 16, 16, 0, DrawMoveArrow, 2},
    {37, "arrow right", D, 16, 16, 0, DrawMoveArrow, 3},
    {38, "shop: crystal", D, 48, 64, 3, DrawCrystalButton, 0},
    {39, "START button", D, 154, 42, 3, DrawStartButton, 0},
    {40, "skill: aimed fire", D, 48, 64, 3, DrawSkillButton, 0},
    {41, "skill: trench move", D, 48, 64, 3, DrawSkillButton, 2},
    {42, "skill: cover fire", D, 48, 64, 3, DrawSkillButton, 1},
    {43, "cell: soldier 4", D, Cell, Cell, 2, DrawSoldierCell, 4},
    {44, "tree canopy", D, 128, 128, 0, DrawShrub, 0},
}};

cairo_surface_t* RenderEntry(const ArtEntry& entry)
{
    // A count of 0 marks a picture used whole, which still needs one pass of the loop and one
    // frame of width.
    const int frames = entry.Frames > 0 ? entry.Frames : 1;
    // The tank, 4 frames of 48 x 48, gets a strip of 192 x 48. A new ARGB32 image surface starts
    // fully transparent, so whatever a procedure leaves unpainted stays see-through.
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, entry.FrameWidth * frames, entry.FrameHeight);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < frames; ++i) {
        // Saving and restoring undoes the shift, the clip and the procedure's own settings.
        // Without it the shifts would add up, and the third 48 pixel frame would land at 144
        // instead of 96.
        cairo_save(cr);
        cairo_translate(cr, i * entry.FrameWidth, 0);
        // Set after the shift, so the clip is in the frame's own coordinates and stops a procedure
        // from painting over its neighbours.
        cairo_rectangle(cr, 0, 0, entry.FrameWidth, entry.FrameHeight);
        cairo_clip(cr);
        entry.Draw(cr, Frame{i, frames, double(entry.FrameWidth), double(entry.FrameHeight)},
                   entry.Param);
        cairo_restore(cr);
    }
    // The surface keeps its own reference, so it outlives the context and passes to the caller.
    cairo_destroy(cr);
    return surface;
}

} // namespace art
