// draw_panel.cpp: the command panel's pieces: the row plate and the section
// title plate (both light, for black text), the sound check box and the
// arrows that move a soldier.
#include <cmath>

#include "draws.h"
#include "painter.h"

namespace art {

// The layers go on back to front: the gradient covers the whole frame, then come the weave, the
// edge lines, the steel bar and the rivets. The bar comes after the edge lines, so it covers their
// first two pixels on the left.
void DrawRowPlate(cairo_t* cr, const Frame& f, int)
{
    const double w = f.W, h = f.H;
    FillGradientRect(cr, 0, 0, w, h, 0, 0xD6CAA0, 0xC0B287);
    // A faint canvas weave so the plate is not flat.
    Random rnd(10);
    // At 0.08 alpha a single streak barely shows; the texture comes from many of them overlapping.
    for (int i = 0; i < 260; ++i) {
        const double x = rnd.Uniform(0, w), y = rnd.Uniform(0, h);
        cairo_rectangle(cr, x, y, rnd.Uniform(2, 7), 0.6);
        SetColour(cr, rnd.Next() % 2 ? 0xFFFFFF : 0x6A5E40, 0.08);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 0, w, 1);
    SetColour(cr, 0xF0E8C8);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 1, w, 1);
    SetColour(cr, 0x857650);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, 2, h);
    SetColour(cr, colour::SteelDark);
    cairo_fill(cr);
    for (const double x : {7.0, w - 7.0})
        for (const double y : {6.0, h - 6.0})
            Rivet(cr, x, y, 1.6);
}

void DrawTitlePlate(cairo_t* cr, const Frame& f, int)
{
    const double w = f.W, h = f.H;
    FillGradientRect(cr, 0, 0, w, h, 0, 0xEEE4C0, 0xD7C99A);
    cairo_rectangle(cr, 0, h - 2, w, 2);
    SetColour(cr, 0x6E6842);
    cairo_fill(cr);
    // A one-pixel line is centred on its path, so the half-pixel inset makes it fill exactly the
    // outermost pixels. It also covers the lower row of the two-pixel band above, leaving one row
    // of that band in view.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    SetColour(cr, 0x5A5634);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Hazard stripes of dark steel at both ends, clear of the centred title.
    for (const double x0 : {3.0, w - 21.0}) {
        // A clip can only shrink, so each end needs its own save and restore; otherwise the second
        // end would be clipped to nothing.
        cairo_save(cr);
        cairo_rectangle(cr, x0, 4, 18, h - 8);
        cairo_clip(cr);
        // Each stripe is 3 wide, leaves a gap of 3 and leans right by h. With x0 = 3 the feet
        // start at -9, -3, 3, 9, 15 and 21; starting left of the clip lets leaning stripes fill
        // its upper part.
        for (double x = x0 - 12; x < x0 + 20; x += 6) {
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + 3, h);
            cairo_line_to(cr, x + 3 + h, 0);
            cairo_line_to(cr, x + h, 0);
            cairo_close_path(cr);
        }
        SetColour(cr, colour::SteelDark, 0.75);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Frame 1 is the ticked box; any other index leaves it empty. The tick uses fixed pixel
// coordinates, so it does not grow with the frame.
void DrawCheckBox(cairo_t* cr, const Frame& f, int)
{
    cairo_rectangle(cr, 0.5, 0.5, f.W - 1, f.H - 1);
    SetColour(cr, 0xEEE7D0);
    // Preserving the path lets the outline below reuse the same rectangle.
    cairo_fill_preserve(cr);
    SetColour(cr, 0x22221C);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (f.Index == 1) {
        cairo_move_to(cr, 2.5, 6.2);
        cairo_line_to(cr, 5.0, 9.0);
        cairo_line_to(cr, 9.8, 2.8);
        cairo_set_line_width(cr, 1.9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, 0x2C5A1C);
        cairo_stroke(cr);
    }
}

// Only the low two bits of the direction count, so 4 draws the same arrow as 0 and the table is
// never overrun.
void DrawMoveArrow(cairo_t* cr, const Frame& f, int direction)
{
    // Drawn pointing down, then turned: 0 down, 1 up, 2 left, 3 right.
    constexpr double Turn[4] = {0, M_PI, M_PI / 2, -M_PI / 2};
    // The radius stops half a pixel short so the one-pixel rim ends at the frame's edge.
    const double cx = f.W / 2, cy = f.H / 2, r = f.W / 2 - 0.5;
    cairo_pattern_t* disc = cairo_pattern_create_radial(cx - 2, cy - 2, 1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(disc, 0, 0x6A / 255.0, 0x72 / 255.0, 0x78 / 255.0);
    cairo_pattern_add_color_stop_rgb(disc, 1, 0x22 / 255.0, 0x26 / 255.0, 0x2A / 255.0);
    CirclePath(cr, cx, cy, r);
    cairo_set_source(cr, disc);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(disc);
    SetColour(cr, 0x111111);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Positive angles turn clockwise on screen: a quarter turn takes the tip from (0, 5.8) to
    // (-5.8, 0), which is left. The origin must already be at the disc's centre, or the arrow
    // would swing off it.
    cairo_rotate(cr, Turn[direction & 3]);
    cairo_move_to(cr, -1.6, -5.5);
    cairo_line_to(cr, 1.6, -5.5);
    cairo_line_to(cr, 1.6, 0.5);
    cairo_line_to(cr, 4.8, 0.5);
    cairo_line_to(cr, 0, 5.8);
    cairo_line_to(cr, -4.8, 0.5);
    cairo_line_to(cr, -1.6, 0.5);
    cairo_close_path(cr);
    SetColour(cr, colour::Rank);
    cairo_fill_preserve(cr);
    SetColour(cr, 0x4A3A10);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace art
