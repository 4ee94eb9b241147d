// draw_effects.cpp: the short-lived pictures of the battlefield: the tank's
// trail, the explosion and the bullet tracer, all with real transparency.
#include <cmath>

#include "draws.h"
#include "painter.h"

namespace art {

namespace {

// Paints three effects as layers of gradients that fade to full transparency, with no backdrop of
// their own. The explosion and the tracer look up their strength and size for the frame in small
// tables indexed by frame number, while the trail is one still picture. AddStop is the shared step
// that puts a packed colour and a separate opacity into a gradient. Each function destroys the
// patterns it makes once they are painted.
void AddStop(cairo_pattern_t* p, double at, uint32_t rgb, double alpha)
{
    // Each byte is shifted down, masked and scaled to 0..1: 0xFFD84A gives red 1.0, green 216 /
    // 255 = 0.85 and blue 74 / 255 = 0.29.
    cairo_pattern_add_color_stop_rgba(p, at, ((rgb >> 16) & 0xFF) / 255.0,
                                      ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

} // namespace

void DrawTankTrail(cairo_t* cr, const Frame& f, int)
{
    // Two bands of track prints under the tank's tracks (x 4..13 and 35..44),
    // fading out towards the top, where the tank was longest ago.
    cairo_push_group(cr);
    for (const double x : {4.0, 35.0}) {
        // The gradient spans the same 12 pixels as the rectangle below, so 0.2 at either end is a
        // soft edge of 2.4 pixels.
        cairo_pattern_t* band = cairo_pattern_create_linear(x - 1.5, 0, x + 10.5, 0);
        AddStop(band, 0, 0x2A2016, 0);
        AddStop(band, 0.2, 0x2A2016, 0.8);
        AddStop(band, 0.8, 0x2A2016, 0.8);
        AddStop(band, 1, 0x2A2016, 0);
        cairo_rectangle(cr, x - 1.5, 0, 12, f.H);
        cairo_set_source(cr, band);
        cairo_fill(cr);
        cairo_pattern_destroy(band);
        // In a frame 48 high the prints start at 1, 6 and so on to 46, the last ending exactly at
        // the bottom edge.
        for (double y = 1; y < f.H; y += 5) {
            RoundedRectPath(cr, x + 0.5, y, 8, 2, 0.8);
            SetColour(cr, 0x140F09, 0.9);
            cairo_fill(cr);
        }
    }
    // Ends the group and hands over everything drawn since the push as one pattern, which this
    // function must destroy.
    cairo_pattern_t* trail = cairo_pop_group(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, f.H);
    // A mask uses only the alpha of its stops, so the colour 0 has no effect.
    AddStop(fade, 0, 0, 0);
    AddStop(fade, 0.55, 0, 0.9);
    AddStop(fade, 0.92, 0, 1);
    AddStop(fade, 1, 0, 0.6);
    cairo_set_source(cr, trail);
    // Fades bands and prints together. Fading them one by one would let the band show through the
    // prints.
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_pattern_destroy(trail);
}

void DrawExplosion(cairo_t* cr, const Frame& f, int)
{
    // Grows for three frames, then the fire dies and the smoke thins out.
    constexpr double Radius[6] = {9, 14, 18, 20, 21, 22};
    // Indexed by frame like Radius, as is Smoke; the three must keep the same length.
    constexpr double Fire[6] = {1.0, 1.0, 0.85, 0.5, 0.2, 0.0};
    constexpr double Smoke[6] = {0.25, 0.45, 0.65, 0.7, 0.5, 0.25};
    // An index past the last frame repeats the last one instead of reading beyond the tables.
    const int t = f.Index < 6 ? f.Index : 5;
    const double cx = f.W / 2, cy = f.H / 2, r = Radius[t];

    // The seed is the same in every frame, so a puff keeps its angle and its distance relative to
    // r. The cloud then swells instead of jumping about.
    Random rnd(31);
    // Smoke puffs round the centre, drifting outwards as it spreads.
    for (int i = 0; i < 9; ++i) {
        const double a = rnd.Uniform(0, 2 * M_PI);
        const double d = rnd.Uniform(0.2, 0.6) * r;
        const double pr = rnd.Uniform(0.35, 0.55) * r;
        const double px = cx + d * std::cos(a), py = cy + d * std::sin(a);
        cairo_pattern_t* puff = cairo_pattern_create_radial(px, py, 0, px, py, pr);
        AddStop(puff, 0, 0x4A433A, Smoke[t]);
        AddStop(puff, 0.7, 0x332E28, Smoke[t] * 0.8);
        AddStop(puff, 1, 0x2A2622, 0);
        CirclePath(cr, px, py, pr);
        cairo_set_source(cr, puff);
        cairo_fill(cr);
        cairo_pattern_destroy(puff);
    }
    // Fire is 0 in the last frame, which leaves smoke alone. Painted after the puffs, the ball
    // glows in front of them.
    if (Fire[t] > 0) {
        cairo_pattern_t* ball = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.95);
        AddStop(ball, 0, 0xFFFBE0, Fire[t]);
        AddStop(ball, 0.25, 0xFFD84A, Fire[t]);
        AddStop(ball, 0.6, 0xF07A1C, Fire[t] * 0.9);
        AddStop(ball, 0.85, 0xB8301A, Fire[t] * 0.6);
        AddStop(ball, 1, 0x801A10, 0);
        CirclePath(cr, cx, cy, r * 0.95);
        cairo_set_source(cr, ball);
        cairo_fill(cr);
        cairo_pattern_destroy(ball);
    }
    // Rays of the first flash.
    if (t == 0) {
        // Eight thin triangles, 45 degrees apart, with their bases 4 pixels from the centre and
        // their tips at 17, well outside the first radius of 9. They form one path and are filled
        // once.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4 + 0.3;
            cairo_move_to(cr, cx + 4 * std::cos(a - 0.25), cy + 4 * std::sin(a - 0.25));
            cairo_line_to(cr, cx + 17 * std::cos(a), cy + 17 * std::sin(a));
            cairo_line_to(cr, cx + 4 * std::cos(a + 0.25), cy + 4 * std::sin(a + 0.25));
            cairo_close_path(cr);
        }
        SetColour(cr, 0xFFE680, 0.85);
        cairo_fill(cr);
    }
    // Flying sparks and debris.
    if (t < 4) {
        // Carries on with the random sequence the puffs used, so changing the number of puffs also
        // moves the sparks.
        for (int i = 0; i < 10; ++i) {
            const double a = rnd.Uniform(0, 2 * M_PI);
            // The ring widens faster than the ball: from 0.7 * 9 = 6.3 in the first frame to 1.15
            // * 20 = 23 in the fourth, plus up to 3 of scatter.
            const double d = (0.7 + 0.15 * t) * r + rnd.Uniform(0, 3);
            CirclePath(cr, cx + d * std::cos(a), cy + d * std::sin(a), i % 3 ? 0.9 : 1.3);
            // Indexes 0, 3, 6 and 9 are the larger dark debris, the other six are sparks. Opacity
            // falls from 0.9 to 0.3 over the four frames.
            SetColour(cr, i % 3 ? 0xFFC040 : 0x2A2420, 0.9 - 0.2 * t);
            cairo_fill(cr);
        }
    }
}

void DrawBullet(cairo_t* cr, const Frame& f, int)
{
    // The tracer flies up: bright head at the top, the streak fading below it.
    // Its length and glow flicker from frame to frame.
    constexpr double Length[9] = {1.0, 0.8, 0.95, 0.7, 1.0, 0.85, 0.75, 0.95, 0.9};
    constexpr double Glow[9] = {0.6, 0.45, 0.55, 0.4, 0.65, 0.5, 0.4, 0.6, 0.5};
    const int t = f.Index % 9;
    // At full length the tail is at 3 + 26 = 29; the shortest streak, 0.7, ends at 21.2.
    const double cx = f.W / 2, head = 3.0, tail = head + 26.0 * Length[t];

    cairo_save(cr);
    cairo_translate(cr, cx, (head + tail) / 2);
    // Stretches a unit circle into the glow. At full length it is centred on 16 and reaches 13 + 2
    // = 15 each way, from 1 to 31 in a frame 32 high.
    cairo_scale(cr, 3.6, (tail - head) / 2 + 2);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, -0.4, 0, 0, 0, 1);
    AddStop(glow, 0, 0xFFB040, Glow[t]);
    AddStop(glow, 1, 0xFF7A10, 0);
    CirclePath(cr, 0, 0, 1);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Back to plain pixels before the streak, or its line width would be stretched too.
    cairo_restore(cr);

    cairo_pattern_t* streak = cairo_pattern_create_linear(0, head, 0, tail);
    AddStop(streak, 0, 0xFFFFF0, 1);
    AddStop(streak, 0.3, 0xFFE060, 0.9);
    AddStop(streak, 1, 0xFF9020, 0);
    cairo_move_to(cr, cx, head);
    cairo_line_to(cr, cx, tail);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source(cr, streak);
    cairo_stroke(cr);
    cairo_pattern_destroy(streak);
    // Drawn last so the white head covers the streak's upper end.
    CirclePath(cr, cx, head + 0.5, 1.5);
    SetColour(cr, 0xFFFFFF);
    cairo_fill(cr);
}

} // namespace art
