// draw_units.cpp: the trench cells with their occupants and the tank, all
// seen from above. Soldiers face up the lane, tanks come down it.
#include <cmath>

#include "battlefield/trench_grid.h"
#include "draws.h"
#include "painter.h"

namespace art {

namespace {

constexpr double CellSize = TrenchCellSize;

// How the pit's floor is drawn: solid under a unit; open on an empty cell,
// where it is only a thin stain of dug earth, so that the selection's dark
// veil, drawn under the cell picture, darkens the whole pit.
enum class PitFloor { Solid, Open };

// The pit inside a clear margin of 2 pixels: a selection mark drawn under
// the cell picture (the empty cell's veil, the derrick's green outline)
// shows all round the cell's edge.
constexpr double PitMargin = 2.0;

// The dug pit with its rim of sandbags, shared by every trench cell picture.
void DrawPit(cairo_t* cr, PitFloor floorKind = PitFloor::Solid)
{
    const bool open = floorKind == PitFloor::Open;
    cairo_save(cr);
    const double inner = (CellSize - 2 * PitMargin) / CellSize;
    cairo_translate(cr, CellSize / 2, CellSize / 2);
    cairo_scale(cr, inner, inner);
    cairo_translate(cr, -CellSize / 2, -CellSize / 2);

    // Earth thrown up around the pit; on an open pit only the rim.
    cairo_pattern_t* earth = cairo_pattern_create_linear(0, 0, 0, CellSize);
    cairo_pattern_add_color_stop_rgb(earth, 0, ((colour::EarthBrown >> 16) & 0xFF) / 255.0,
                                     ((colour::EarthBrown >> 8) & 0xFF) / 255.0,
                                     (colour::EarthBrown & 0xFF) / 255.0);
    cairo_pattern_add_color_stop_rgb(earth, 1, ((colour::EarthBrownDark >> 16) & 0xFF) / 255.0,
                                     ((colour::EarthBrownDark >> 8) & 0xFF) / 255.0,
                                     (colour::EarthBrownDark & 0xFF) / 255.0);
    RoundedRectPath(cr, 0, 0, CellSize, CellSize, 6);
    if (open) {
        RoundedRectPath(cr, 6, 6, 36, 36, 4);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_set_source(cr, earth);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_destroy(earth);

    // The pit floor: darkest in the middle, with a shadowed top wall (light
    // comes from the top left, so the wall nearest it is in shade). An open
    // floor is the same picture laid on thinly.
    cairo_push_group(cr);
    cairo_pattern_t* floor = cairo_pattern_create_radial(24, 26, 2, 24, 24, 22);
    cairo_pattern_add_color_stop_rgb(floor, 0, 0x3A / 255.0, 0x2D / 255.0, 0x1E / 255.0);
    cairo_pattern_add_color_stop_rgb(floor, 1, 0x24 / 255.0, 0x1B / 255.0, 0x12 / 255.0);
    RoundedRectPath(cr, 6, 6, 36, 36, 4);
    cairo_set_source(cr, floor);
    cairo_fill(cr);
    cairo_pattern_destroy(floor);

    // Duckboards along the floor.
    for (int i = 0; i < 4; ++i) {
        RoundedRectPath(cr, 10, 14 + i * 7, 28, 4, 1);
        SetColour(cr, 0x5B4630, 0.55);
        cairo_fill(cr);
    }
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 6, 0, 14);
    cairo_pattern_add_color_stop_rgba(wall, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(wall, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, 6, 6, 36, 8);
    cairo_set_source(cr, wall);
    cairo_fill(cr);
    cairo_pattern_destroy(wall);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, open ? 0.22 : 1.0);

    // Sandbags: sides first, then the top and bottom rows over the corners.
    Random rnd(19);
    for (int i = 0; i < 3; ++i) {
        const double y = 12.7 + i * 11.3;
        Sandbag(cr, 3.5, y, 6.2, 10.6, rnd.Uniform(-0.08, 0.08));
        Sandbag(cr, 44.5, y, 6.2, 10.6, rnd.Uniform(-0.08, 0.08));
    }
    for (int i = 0; i < 4; ++i) {
        const double x = 6 + i * 12;
        Sandbag(cr, x, 3.5, 11.6, 6.2, rnd.Uniform(-0.06, 0.06));
        Sandbag(cr, x, 44.5, 11.6, 6.2, rnd.Uniform(-0.06, 0.06));
    }
    cairo_restore(cr);
}

// Pointer over a cell: a thin pale rim inside the margin and a slight
// lightening, kept quieter than the selection so the two never look alike.
void HighlightCell(cairo_t* cr, const Frame& f)
{
    if (f.Index != 1)
        return;
    Tint(cr, 0, 0, f.W, f.H, 0.05);
    RoundedRectPath(cr, PitMargin + 0.5, PitMargin + 0.5, f.W - 2 * PitMargin - 1,
                    f.H - 2 * PitMargin - 1, 4);
    SetColour(cr, colour::PlateLight, 0.55);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// Rank marks: one yellow bar per grade on a dark tab at the cell's lower left.
void DrawRankMarks(cairo_t* cr, double x, double y, int grade)
{
    const double barW = 2.0, gap = 1.5;
    RoundedRectPath(cr, x - 1.5, y - 1.5, grade * (barW + gap) - gap + 3, 8, 1.5);
    SetColour(cr, 0x1A1A14, 0.85);
    cairo_fill(cr);
    for (int i = 0; i < grade; ++i) {
        cairo_rectangle(cr, x + i * (barW + gap), y, barW, 5);
        SetColour(cr, colour::Rank);
        cairo_fill(cr);
    }
}

void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width,
                uint32_t rgb, double alpha = 1.0)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, rgb, alpha);
    cairo_stroke(cr);
}

constexpr uint32_t HelmetColours[4] = {0x4B5527, 0x56582C, 0x3A4424, 0x3F464A};
constexpr uint32_t Outline = 0x14170E;

} // namespace

void DrawSoldierFromAbove(cairo_t* cr, double cx, double cy, double scale, int grade)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    SoftShadow(cr, 2, 3, 13, 11, 0.55);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Every part gets a dark edge first, so the figure reads as one clear
    // shape against the pit floor.
    auto edged = [&](uint32_t fill) {
        SetColour(cr, Outline);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke_preserve(cr);
        SetColour(cr, fill);
        cairo_fill(cr);
    };

    // Backpack behind the shoulders (he faces up the lane).
    RoundedRectPath(cr, -5.5, 4, 11, 7.5, 2);
    edged(colour::UniformDark);
    cairo_rectangle(cr, -5.5, 6.5, 11, 1);
    SetColour(cr, 0x2A3016);
    cairo_fill(cr);

    // Shoulders.
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    cairo_scale(cr, 1.0, 0.5);
    CirclePath(cr, 0, 0, 11);
    cairo_restore(cr);
    SetColour(cr, Outline);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(-11, -4, 8, 6);
    cairo_pattern_add_color_stop_rgb(body, 0, 0x80 / 255.0, 0x8E / 255.0, 0x4C / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 1, 0x44 / 255.0, 0x4E / 255.0, 0x25 / 255.0);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // The weapon, held forward: a rifle for grades 1 to 3 (scoped at 3), a
    // machine gun with its bipod and belt at 4.
    const double gunX = 3.2;
    if (grade >= 4) {
        StrokeLine(cr, gunX, 4, gunX, -21, 4.4, Outline);
        StrokeLine(cr, gunX, 4, gunX, -21, 2.8, colour::Gun);
        StrokeLine(cr, gunX - 0.6, 3, gunX - 0.6, -20, 0.6, 0x6A6E70);
        StrokeLine(cr, gunX - 1, -18, gunX - 5, -15, 1.0, colour::Gun); // bipod
        StrokeLine(cr, gunX + 1, -18, gunX + 5, -15, 1.0, colour::Gun);
        for (int i = 0; i < 6; ++i) { // the belt hanging to the left
            CirclePath(cr, gunX - 2.8 - i * 1.5, -1.5 + i * 1.1, 0.95);
            SetColour(cr, colour::Rank);
            cairo_fill(cr);
        }
    } else {
        const double tip = grade == 1 ? -18.5 : -21;
        StrokeLine(cr, gunX, 5, gunX, tip, 3.6, Outline);
        StrokeLine(cr, gunX, 5, gunX, -2, 2.6, 0x7A5530); // wooden stock
        StrokeLine(cr, gunX, -2, gunX, tip, 1.5, colour::Gun);
        StrokeLine(cr, gunX - 0.4, -3, gunX - 0.4, tip + 1, 0.5, 0x7A7E80);
        if (grade == 3) {
            RoundedRectPath(cr, gunX - 1.5, -9, 3, 6, 1);
            edged(0x141414);
            CirclePath(cr, gunX, -9, 0.9);
            SetColour(cr, 0x8FC0D8);
            cairo_fill(cr);
        }
    }

    // Arms reaching forward to the weapon, hands on the fore-end and the grip.
    StrokeLine(cr, -8.5, 0, gunX - 1.2, -9.5, 4.6, Outline);
    StrokeLine(cr, 8.5, 0, gunX + 1.2, -3, 4.6, Outline);
    StrokeLine(cr, -8.5, 0, gunX - 1.2, -9.5, 3.0, colour::Uniform);
    StrokeLine(cr, 8.5, 0, gunX + 1.2, -3, 3.0, colour::Uniform);
    CirclePath(cr, gunX - 0.8, -9.8, 1.7);
    edged(colour::Skin);
    CirclePath(cr, gunX + 1, -3.2, 1.7);
    edged(colour::Skin);

    // Helmet.
    const uint32_t helmet = HelmetColours[(grade - 1) & 3];
    CirclePath(cr, 0, -0.5, 6.6);
    edged(Shade(helmet, 0.7));
    cairo_pattern_t* shine = cairo_pattern_create_radial(-2, -2.8, 0.5, 0, -0.5, 5.6);
    const uint32_t lit = Shade(helmet, 1.5);
    cairo_pattern_add_color_stop_rgb(shine, 0, ((lit >> 16) & 0xFF) / 255.0,
                                     ((lit >> 8) & 0xFF) / 255.0, (lit & 0xFF) / 255.0);
    cairo_pattern_add_color_stop_rgb(shine, 1, ((helmet >> 16) & 0xFF) / 255.0,
                                     ((helmet >> 8) & 0xFF) / 255.0, (helmet & 0xFF) / 255.0);
    CirclePath(cr, 0, -0.5, 5.4);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    if (grade == 2) { // a pale band round the helmet
        CirclePath(cr, 0, -0.5, 4.0);
        SetColour(cr, colour::SandLight, 0.85);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    } else if (grade == 3) { // camouflage net
        cairo_save(cr);
        CirclePath(cr, 0, -0.5, 5.4);
        cairo_clip(cr);
        for (double d = -9; d <= 9; d += 2.4) {
            cairo_move_to(cr, d - 6, -7);
            cairo_line_to(cr, d + 6, 6);
            cairo_move_to(cr, d + 6, -7);
            cairo_line_to(cr, d - 6, 6);
        }
        SetColour(cr, 0x1C2010, 0.6);
        cairo_set_line_width(cr, 0.55);
        cairo_stroke(cr);
        cairo_restore(cr);
    } else if (grade >= 4) { // officer's star
        cairo_move_to(cr, 0, -3.6);
        for (int i = 1; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double r = i % 2 ? 1.3 : 3.1;
            cairo_line_to(cr, r * std::cos(a), -0.5 + r * std::sin(a));
        }
        cairo_close_path(cr);
        SetColour(cr, colour::Rank);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void DrawDerrickTower(cairo_t* cr, double cx, double groundY, double scale, int grade)
{
    // Seen from above and a little from the south, so the lattice tower
    // shows its height: the footprint near the bottom, the crown above it.
    cairo_save(cr);
    cairo_translate(cr, cx, groundY);
    cairo_scale(cr, scale, scale);
    const double height = 18 + 4 * grade, half = 7 + 1.5 * grade, depth = half * 0.45;
    const double crown = 2.2;

    // Spilled oil and the tower's shadow, cast to the lower right.
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.45);
    CirclePath(cr, 1, 1, half + 3);
    cairo_restore(cr);
    SetColour(cr, colour::Oil, 0.8);
    cairo_fill(cr);
    cairo_move_to(cr, -half * 0.6, depth);
    cairo_line_to(cr, half * 0.6, -depth);
    cairo_line_to(cr, half + height * 0.45, height * 0.12);
    cairo_close_path(cr);
    SetColour(cr, 0x000000, 0.3);
    cairo_fill(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto leg = [&](double fx, double fy, double width, uint32_t rgb) {
        cairo_move_to(cr, fx * half, fy * depth);
        cairo_line_to(cr, fx * crown, -height + fy * crown * 0.45);
        SetColour(cr, Outline);
        cairo_set_line_width(cr, width + 1.2);
        cairo_stroke_preserve(cr);
        SetColour(cr, rgb);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    // Back legs, then the braces of the front face, then the front legs.
    leg(-1, -1, 1.2, Shade(colour::Rust, 0.7));
    leg(1, -1, 1.2, Shade(colour::Rust, 0.7));
    const int levels = 2 + grade;
    for (int i = 0; i < levels; ++i) {
        const double t0 = double(i) / levels, t1 = double(i + 1) / levels;
        const double y0 = -height * t0 + depth * (1 - t0), y1 = -height * t1 + depth * (1 - t1);
        const double h0 = half + (crown - half) * t0, h1 = half + (crown - half) * t1;
        cairo_move_to(cr, -h0, y0);
        cairo_line_to(cr, h1, y1);
        cairo_move_to(cr, h0, y0);
        cairo_line_to(cr, -h1, y1);
        cairo_move_to(cr, -h1, y1);
        cairo_line_to(cr, h1, y1);
    }
    SetColour(cr, 0x8A8E90);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    leg(-1, 1, 1.6, colour::Rust);
    leg(1, 1, 1.6, colour::Rust);
    // The crown block and the walking beam of the pump at its foot.
    RoundedRectPath(cr, -crown - 1.5, -height - 2.5, 2 * crown + 3, 3.5, 0.8);
    SetColour(cr, Outline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke_preserve(cr);
    SetColour(cr, colour::SteelLight);
    cairo_fill(cr);
    RoundedRectPath(cr, -3, depth - 3.5, 6, 4, 1);
    SetColour(cr, Outline);
    cairo_stroke_preserve(cr);
    SetColour(cr, colour::Steel);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawTankBody(cairo_t* cr, double cx, double cy, double scale, int treadPhase)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    // Centred on the hull; the gun points down (+y), the engine deck is at the top.
    SoftShadow(cr, 2, 2.5, 22, 23, 0.45);

    // Tracks with their links; the links move one quarter of a link per frame.
    const double linkStep = 5.0;
    for (int side = -1; side <= 1; side += 2) {
        const double x = side * 15.5 - 4.5;
        RoundedRectPath(cr, x, -20, 9, 40, 2.5);
        SetColour(cr, 0x242522);
        cairo_fill(cr);
        cairo_save(cr);
        RoundedRectPath(cr, x, -20, 9, 40, 2.5);
        cairo_clip(cr);
        const double shift = treadPhase * linkStep / 4;
        for (double y = -22 + shift; y < 22; y += linkStep) {
            cairo_rectangle(cr, x + 0.8, y, 7.4, 2.0);
        }
        SetColour(cr, 0x55574F);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // Hull with a lit top-left edge.
    RoundedRectPath(cr, -12, -19, 24, 38, 3);
    SetColour(cr, 0x3C4234);
    cairo_fill(cr);
    cairo_pattern_t* hull = cairo_pattern_create_linear(-12, -19, 12, 19);
    cairo_pattern_add_color_stop_rgb(hull, 0, 0x6A / 255.0, 0x72 / 255.0, 0x5A / 255.0);
    cairo_pattern_add_color_stop_rgb(hull, 1, 0x42 / 255.0, 0x49 / 255.0, 0x3A / 255.0);
    RoundedRectPath(cr, -11, -18, 22, 36, 2.5);
    cairo_set_source(cr, hull);
    cairo_fill(cr);
    cairo_pattern_destroy(hull);
    // Engine deck grille at the back.
    for (int i = 0; i < 4; ++i)
        cairo_rectangle(cr, -7, -16 + i * 1.8, 14, 0.9);
    SetColour(cr, 0x23261F, 0.8);
    cairo_fill(cr);
    // Turret: a dome with a hatch, the gun running down past the hull's front.
    cairo_move_to(cr, 0, 4);
    cairo_line_to(cr, 0, 23.5);
    cairo_set_line_width(cr, 3.4);
    SetColour(cr, 0x1E201C);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 4);
    cairo_line_to(cr, 0, 23.5);
    cairo_set_line_width(cr, 1.4);
    SetColour(cr, 0x4E5446);
    cairo_stroke(cr);
    cairo_rectangle(cr, -2.6, 20.5, 5.2, 3.2); // muzzle brake
    SetColour(cr, 0x1E201C);
    cairo_fill(cr);
    CirclePath(cr, 0.5, 1.5, 9.5);
    SetColour(cr, 0x000000, 0.35);
    cairo_fill(cr);
    cairo_pattern_t* dome = cairo_pattern_create_radial(-3, -3, 1, 0, 0, 9);
    cairo_pattern_add_color_stop_rgb(dome, 0, 0x79 / 255.0, 0x82 / 255.0, 0x68 / 255.0);
    cairo_pattern_add_color_stop_rgb(dome, 1, 0x3A / 255.0, 0x40 / 255.0, 0x32 / 255.0);
    CirclePath(cr, 0, 0, 9);
    cairo_set_source(cr, dome);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);
    CirclePath(cr, -3, -3, 2.6);
    SetColour(cr, 0x2E3328);
    cairo_fill(cr);
    CirclePath(cr, -3, -3, 2.6);
    SetColour(cr, 0x8A937A, 0.8);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // A pale tactical band across the turret, the enemy's mark.
    cairo_save(cr);
    CirclePath(cr, 0, 0, 9);
    cairo_clip(cr);
    cairo_rectangle(cr, -9, 3.2, 18, 2.2);
    SetColour(cr, 0xD8D2B8, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

void DrawEmptyCell(cairo_t* cr, const Frame& f, int)
{
    DrawPit(cr, PitFloor::Open);
    HighlightCell(cr, f);
}

void DrawSoldierCell(cairo_t* cr, const Frame& f, int grade)
{
    DrawPit(cr);
    DrawSoldierFromAbove(cr, 24, 28.5, 1.1, grade);
    DrawRankMarks(cr, 4.5, 39.5, grade);
    HighlightCell(cr, f);
}

void DrawDerrickCell(cairo_t* cr, const Frame& f, int grade)
{
    DrawPit(cr);
    // Storage tanks beside the bigger derricks, seen from above.
    for (int i = 0; i + 1 < grade; ++i) {
        const double x = 36.5, y = 14 + i * 10;
        CirclePath(cr, x + 1, y + 1.2, 4.4);
        SetColour(cr, 0x000000, 0.45);
        cairo_fill(cr);
        CirclePath(cr, x, y, 4.2);
        SetColour(cr, 0x6E7A5A);
        cairo_fill_preserve(cr);
        SetColour(cr, Outline);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        CirclePath(cr, x - 1.2, y - 1.2, 1.4);
        SetColour(cr, 0xA8B490);
        cairo_fill(cr);
    }
    if (grade >= 2) { // the pipe from the pump to the tanks
        cairo_move_to(cr, 22, 38);
        cairo_line_to(cr, 33, 38);
        cairo_line_to(cr, 33, 14);
        SetColour(cr, 0x2A2A24);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    DrawDerrickTower(cr, grade >= 2 ? 19 : 24, 36, 1.0, grade);
    HighlightCell(cr, f);
}

void DrawTank(cairo_t* cr, const Frame& f, int)
{
    DrawTankBody(cr, 24, 24, 1.0, f.Index);
}

} // namespace art
