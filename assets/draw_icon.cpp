// draw_icon.cpp: the game icon, drawn afresh at each size the desktop asks
// for. A small icon keeps only what reads at a glance (the plate, the tank,
// a few big sandbags) with its lines on whole pixels; the larger ones add
// the ground, the tank's trail, a full sandbag wall and a soldier in it.
#include <algorithm>
#include <cmath>

#include "draws.h"
#include "painter.h"

namespace art {

namespace {

// Ground speckles and grass tufts on the plate, only where they are big
// enough to be seen.
void DrawIconGround(cairo_t* cr, double size)
{
    Random rnd(64);
    const double s = size / 64.0;
    for (int i = 0; i < 26; ++i) {
        const double x = rnd.Uniform(6, 58) * s, y = rnd.Uniform(6, 44) * s;
        const double r = rnd.Uniform(0.4, 0.9) * s;
        CirclePath(cr, x, y, r);
        SetColour(cr, rnd.Next() % 2 ? 0x8E8660 : 0x3E3A24, 0.7);
        cairo_fill(cr);
    }
}

// Two bands of track prints behind the tank, fading towards the top.
void DrawIconTrail(cairo_t* cr, double size, double tankX, double tankTop)
{
    const double s = size / 64.0;
    for (const double dx : {-15.5, 15.5}) {
        for (double y = 4 * s; y < tankTop; y += 3 * s) {
            const double fade = (y - 4 * s) / std::max(1.0, tankTop - 4 * s);
            RoundedRectPath(cr, tankX + (dx - 3.5) * s, y, 7 * s, 1.4 * s, 0.5 * s);
            SetColour(cr, 0x2A2016, 0.15 + 0.5 * fade);
            cairo_fill(cr);
        }
    }
}

} // namespace

void DrawIcon(cairo_t* cr, double size)
{
    const bool detailed = size >= 128;
    const bool small = size <= 48;
    const double s = size / 64.0;
    // The frame is a whole number of pixels wide at every size, so it stays sharp.
    const double border = std::max(1.0, std::round(size / 32.0));

    FillGradientRect(cr, border / 2, border / 2, size - border, size - border, 10 * s,
                     colour::EarthOliveLight, colour::EarthOliveDark);
    // Nothing reaches past the plate's rounded corners.
    cairo_save(cr);
    RoundedRectPath(cr, border / 2, border / 2, size - border, size - border, 10 * s);
    cairo_clip(cr);
    if (detailed)
        DrawIconGround(cr, size);

    // Small icons show a larger tank: the shape is what reads at 48 pixels.
    const double tankScale = small ? 1.12 : 1.0;
    const double tankX = 32 * s, tankY = (small ? 25 : 27) * s;
    if (detailed)
        DrawIconTrail(cr, size, tankX, tankY - 20 * s);
    DrawTankBody(cr, tankX, tankY, tankScale * s, 0);

    cairo_save(cr);
    cairo_scale(cr, s, s);
    if (small) {
        // Three broad sandbags, each several pixels tall.
        for (int i = 0; i < 3; ++i)
            Sandbag(cr, 14 + i * 18, 54.5, 17, 9);
    } else if (!detailed) {
        for (int i = 0; i < 5; ++i)
            Sandbag(cr, 9 + i * 11.5, 55, 11, 6.5);
    } else {
        // A trench wall of two staggered rows with a soldier behind it.
        DrawSoldierFromAbove(cr, 14, 47, 0.55, 2);
        Random rnd(16);
        for (int i = 0; i < 7; ++i)
            Sandbag(cr, 6.5 + i * 8.5, 53.5, 8.2, 5, rnd.Uniform(-0.08, 0.08));
        for (int i = 0; i < 8; ++i)
            Sandbag(cr, 2.5 + i * 8.5, 58, 8.2, 5, rnd.Uniform(-0.08, 0.08));
    }
    cairo_restore(cr);
    cairo_restore(cr);

    RoundedRectPath(cr, border / 2, border / 2, size - border, size - border, 10 * s);
    SetColour(cr, colour::SteelDark);
    cairo_set_line_width(cr, border);
    cairo_stroke(cr);
    if (detailed) {
        // A thin light edge inside the steel frame.
        RoundedRectPath(cr, border * 1.5, border * 1.5, size - 3 * border, size - 3 * border,
                        9 * s);
        SetColour(cr, colour::SteelLight, 0.6);
        cairo_set_line_width(cr, std::max(1.0, border / 2));
        cairo_stroke(cr);
    }
}

} // namespace art
