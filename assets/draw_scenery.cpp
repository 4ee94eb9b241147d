// draw_scenery.cpp: the fixed battlefield: the seamless ground tile, the
// border strip, the open tree canopy drawn over everything, and the small pennant
// that waves on every trench cell.
#include <cmath>
#include <functional>
#include <vector>

#include "draws.h"
#include "painter.h"

namespace art {

namespace {

// Draws an element of a seamless tile nine times, shifted by the tile size,
// so whatever crosses one edge comes back in at the opposite one.
void Wrapped(double w, double h, const std::function<void(double, double)>& draw)
{
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            draw(i * w, j * h);
}

void RadialBlob(cairo_t* cr, double x, double y, double r, uint32_t rgb, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, ((rgb >> 16) & 0xFF) / 255.0,
                                      ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, ((rgb >> 16) & 0xFF) / 255.0,
                                      ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 0);
    CirclePath(cr, x, y, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace

void DrawGround(cairo_t* cr, const Frame& f, int)
{
    const double w = f.W, h = f.H;
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, colour::EarthOlive);
    cairo_fill(cr);

    Random rnd(27);
    // Broad patches of brown earth and darker and lighter olive.
    constexpr uint32_t Patches[4] = {colour::EarthBrown, colour::EarthOliveDark,
                                     colour::EarthOliveLight, colour::EarthBrownDark};
    for (int i = 0; i < 22; ++i) {
        const double x = rnd.Uniform(0, w), y = rnd.Uniform(0, h), r = rnd.Uniform(12, 34);
        const uint32_t c = Patches[rnd.Next() % 4];
        const double a = rnd.Uniform(0.3, 0.55);
        Wrapped(w, h, [&](double dx, double dy) { RadialBlob(cr, x + dx, y + dy, r, c, a); });
    }
    // Wheel ruts and cracks.
    for (int i = 0; i < 5; ++i) {
        const double x = rnd.Uniform(0, w), y = rnd.Uniform(0, h);
        const double a = rnd.Uniform(0, M_PI), len = rnd.Uniform(6, 14);
        const double bend = rnd.Uniform(-3, 3);
        Wrapped(w, h, [&](double dx, double dy) {
            cairo_move_to(cr, x + dx, y + dy);
            cairo_curve_to(cr, x + dx + len * 0.3 * std::cos(a) + bend,
                           y + dy + len * 0.3 * std::sin(a) - bend,
                           x + dx + len * 0.7 * std::cos(a) - bend,
                           y + dy + len * 0.7 * std::sin(a) + bend, x + dx + len * std::cos(a),
                           y + dy + len * std::sin(a));
        });
        SetColour(cr, 0x3A2E1E, 0.5);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Stones and pebbles, each with its shadow.
    for (int i = 0; i < 70; ++i) {
        const double x = rnd.Uniform(0, w), y = rnd.Uniform(0, h), r = rnd.Uniform(0.5, 1.6);
        const bool pale = rnd.Next() % 3 != 0;
        Wrapped(w, h, [&](double dx, double dy) {
            CirclePath(cr, x + dx + 0.5, y + dy + 0.6, r);
            SetColour(cr, 0x000000, 0.3);
            cairo_fill(cr);
            CirclePath(cr, x + dx, y + dy, r);
            SetColour(cr, pale ? 0x9A9070 : 0x4A4030, 0.85);
            cairo_fill(cr);
        });
    }
    // Tufts of dry grass.
    for (int i = 0; i < 34; ++i) {
        const double x = rnd.Uniform(0, w), y = rnd.Uniform(0, h);
        const uint32_t c = rnd.Next() % 2 ? 0x6E7A38 : 0x525C28;
        double blades[5][2];
        for (auto& b : blades) {
            b[0] = rnd.Uniform(-2.5, 2.5);
            b[1] = rnd.Uniform(-3.5, -1.5);
        }
        Wrapped(w, h, [&](double dx, double dy) {
            for (const auto& b : blades) {
                cairo_move_to(cr, x + dx, y + dy);
                cairo_line_to(cr, x + dx + b[0], y + dy + b[1]);
            }
        });
        SetColour(cr, c, 0.9);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
}

void DrawBorderStrip(cairo_t* cr, const Frame& f, int)
{
    // A wall of sandbags down the left edge of the field with a dark-steel
    // rail on its inner side; the right edge shows it mirrored.
    cairo_rectangle(cr, 0, 0, f.W, f.H);
    SetColour(cr, colour::EarthBrownDark);
    cairo_fill(cr);
    Random rnd(20);
    for (int i = 0; i < 4; ++i)
        Sandbag(cr, 6.5, 8 + i * 16, 11.5, 14.5, rnd.Uniform(-0.05, 0.05));
    cairo_pattern_t* shade = cairo_pattern_create_linear(12, 0, f.W, 0);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.55);
    cairo_rectangle(cr, 12, 0, f.W - 12, f.H);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_rectangle(cr, 13, 0, 2, f.H);
    SetColour(cr, colour::SteelDark);
    cairo_fill(cr);
    cairo_rectangle(cr, 13, 0, 0.8, f.H);
    SetColour(cr, colour::SteelLight, 0.7);
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i)
        Rivet(cr, 14, 16 + i * 32, 1.3);
}

void DrawShrub(cairo_t* cr, const Frame& f, int)
{
    // A tree top seen from above, drawn over the tanks and the trenches: an
    // open crown of limbs and leaf clumps with gaps between them, laid on at
    // partial strength with a light shadow, so a soldier, a tank or a life
    // bar under it stays plain to see through the leaves.
    const double cx = f.W / 2, cy = f.H / 2 - 2, s = f.W / 128.0;
    SoftShadow(cr, cx + 5 * s, cy + 6 * s, 50 * s, 48 * s, 0.16);

    Random rnd(44);
    cairo_push_group(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // Limbs from the trunk outwards, each forking once, thinner as they go.
    constexpr int Limbs = 7;
    struct Tip {
        double X, Y;
    };
    std::vector<Tip> tips;
    const double turn = rnd.Uniform(0, 1);
    for (int i = 0; i < Limbs; ++i) {
        const double a = (i + turn + rnd.Uniform(-0.2, 0.2)) * 2 * M_PI / Limbs;
        const double length = rnd.Uniform(34, 44) * s;
        const double mx = cx + 0.55 * length * std::cos(a), my = cy + 0.55 * length * std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, mx, my);
        SetColour(cr, 0x3A2E1E);
        cairo_set_line_width(cr, 3.2 * s);
        cairo_stroke(cr);
        for (const double fork : {-0.45, 0.4}) {
            const double b = a + fork + rnd.Uniform(-0.15, 0.15);
            const double tx = mx + 0.5 * length * std::cos(b), ty = my + 0.5 * length * std::sin(b);
            cairo_move_to(cr, mx, my);
            cairo_line_to(cr, tx, ty);
            SetColour(cr, 0x46382A);
            cairo_set_line_width(cr, 1.6 * s);
            cairo_stroke(cr);
            tips.push_back({tx, ty});
        }
        tips.push_back({mx, my});
    }
    CirclePath(cr, cx, cy, 3.5 * s);
    SetColour(cr, 0x2E2418);
    cairo_fill(cr);

    // Leaf clumps at the forks and tips: loose sprays of single leaves,
    // lit from the top left, never one closed mass.
    constexpr uint32_t Greens[4] = {0x3E4C22, 0x4E5E2C, 0x5E7036, 0x6E8040};
    for (const Tip& t : tips) {
        const int leaves = 7 + int(rnd.Next() % 4);
        const double spread = rnd.Uniform(7, 10) * s;
        for (int k = 0; k < leaves; ++k) {
            const double a = rnd.Uniform(0, 2 * M_PI), d = spread * std::sqrt(rnd.Uniform(0, 1));
            const double x = t.X + d * std::cos(a), y = t.Y + d * std::sin(a);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rnd.Uniform(0, M_PI));
            cairo_scale(cr, 2.0 * s, 3.6 * s);
            CirclePath(cr, 0, 0, 1);
            cairo_restore(cr);
            const uint32_t g = Greens[rnd.Next() % 4];
            SetColour(cr, Shade(g, 0.7));
            cairo_set_line_width(cr, 0.6 * s);
            cairo_stroke_preserve(cr);
            SetColour(cr, g);
            cairo_fill(cr);
            // The lit edge of the leaf.
            CirclePath(cr, x - 0.7 * s, y - 0.8 * s, 0.8 * s);
            SetColour(cr, 0x9AAA5C, 0.7);
            cairo_fill(cr);
        }
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.74);
}

void DrawPennant(cairo_t* cr, const Frame& f, int)
{
    // A pole on the left and a red pennant whose wave moves along it.
    const double phase = 2 * M_PI * f.Index / f.Count;
    cairo_move_to(cr, 2.5, 1.5);
    cairo_line_to(cr, 2.5, f.H - 0.5);
    cairo_set_line_width(cr, 1.4);
    SetColour(cr, 0x2A2A26);
    cairo_stroke(cr);
    CirclePath(cr, 2.5, 1.6, 1.3);
    SetColour(cr, colour::Rank);
    cairo_fill(cr);

    constexpr int Steps = 12;
    const double top = 2.5, bottom = 10.5, tipLength = f.W - 4.5;
    auto wave = [&](double u) { return std::sin(2 * M_PI * 1.1 * u - phase) * 1.6 * u; };
    cairo_move_to(cr, 3.2, top);
    for (int i = 1; i <= Steps; ++i) {
        const double u = double(i) / Steps;
        cairo_line_to(cr, 3.2 + tipLength * u, top + (bottom - top) * 0.5 * u + wave(u));
    }
    for (int i = Steps - 1; i >= 0; --i) {
        const double u = double(i) / Steps;
        cairo_line_to(cr, 3.2 + tipLength * u, bottom - (bottom - top) * 0.5 * u + wave(u));
    }
    cairo_close_path(cr);
    cairo_pattern_t* cloth = cairo_pattern_create_linear(3, 0, f.W, 0);
    for (int i = 0; i <= 4; ++i) {
        const double light = 0.5 + 0.5 * std::cos(2 * M_PI * 1.1 * i / 4.0 - phase);
        cairo_pattern_add_color_stop_rgb(cloth, i / 4.0, (0xA8 + 0x40 * light) / 255.0,
                                         (0x28 + 0x20 * light) / 255.0, 0x1C / 255.0);
    }
    cairo_set_source(cr, cloth);
    cairo_fill(cr);
    cairo_pattern_destroy(cloth);
}

} // namespace art
