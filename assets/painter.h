// painter.h: small drawing helpers over cairo shared by every picture: the
// palette, shapes that recur (sandbags, plates, rivets), text in DejaVu Sans
// and a fixed-seed random generator so every build draws the same pictures.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace art {

// The palette: olive and brown earth, sand, dark steel.
namespace colour {
constexpr uint32_t EarthOlive = 0x5E5B35;
constexpr uint32_t EarthOliveDark = 0x4A4A2A;
constexpr uint32_t EarthOliveLight = 0x737046;
constexpr uint32_t EarthBrown = 0x6E5636;
constexpr uint32_t EarthBrownDark = 0x4E3B25;
constexpr uint32_t PitDark = 0x2E2418;
constexpr uint32_t SandLight = 0xD3C296;
constexpr uint32_t SandDark = 0x7E6C48;
constexpr uint32_t Steel = 0x4A5054;
constexpr uint32_t SteelDark = 0x2C3034;
constexpr uint32_t SteelLight = 0x7A838A;
constexpr uint32_t Uniform = 0x556030;
constexpr uint32_t UniformDark = 0x3C4522;
constexpr uint32_t UniformLight = 0x717E44;
constexpr uint32_t Skin = 0xC29A72;
constexpr uint32_t Gun = 0x1E1F1E;
constexpr uint32_t Rank = 0xE8C23A;
constexpr uint32_t Price = 0xFFE27A;
constexpr uint32_t Rust = 0x8A5430;
constexpr uint32_t Oil = 0x14110C;
constexpr uint32_t PlateLight = 0xE4D9B2;
} // namespace colour

// Sets the source colour from 0xRRGGBB with an alpha of 0..1.
void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);

// 0xRRGGBB scaled towards black (factor < 1) or white (factor > 1).
uint32_t Shade(uint32_t rgb, double factor);

// Path helpers (they only build the path).
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void CirclePath(cairo_t* cr, double cx, double cy, double r);
// A closed polygon through the corners (x, y pairs in order), filled in one colour.
void FillPolygon(cairo_t* cr, std::initializer_list<double> xy, uint32_t rgb);

// A filled rounded rectangle with a vertical gradient from top to bottom.
void FillGradientRect(cairo_t* cr, double x, double y, double w, double h, double r,
                      uint32_t top, uint32_t bottom, double alpha = 1.0);

// One sandbag seen from above, centred on cx, cy, w x h, turned by angle (radians).
void Sandbag(cairo_t* cr, double cx, double cy, double w, double h, double angle = 0.0);

// A rivet head: a small dark-steel dot with a highlight.
void Rivet(cairo_t* cr, double cx, double cy, double r = 1.4);

// A soft round shadow (dark, fading to nothing at its rim).
void SoftShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// Text in DejaVu Sans: bold or regular, size in pixels, centred on cx when
// centred is set (else starting at cx), baseline at y. Returns the width.
double DrawText(cairo_t* cr, const std::string& text, double cx, double y, double size,
                bool bold, uint32_t rgb, bool centred = true, double alpha = 1.0);

// Text with a one-pixel dark outline, readable on any background.
void DrawOutlinedText(cairo_t* cr, const std::string& text, double cx, double y, double size,
                      uint32_t rgb, uint32_t outline);

// Opens the two faces used for text inside pictures; false when a file fails.
// They stay open (and cairo caches them) until the generator ends.
bool OpenPictureFonts(const std::string& regularPath, const std::string& boldPath);

// Lightens (amount > 0) or darkens (amount < 0) everything drawn so far on
// the current target, leaving transparent pixels transparent.
void Tint(cairo_t* cr, double x, double y, double w, double h, double amount);

// A small deterministic random generator (xorshift): the same pictures every build.
struct Random {
    uint32_t State;
    explicit Random(uint32_t seed) : State(seed ? seed : 1u) {}
    uint32_t Next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
    // Uniform in [lo, hi).
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() >> 8) / 16777216.0; }
};

} // namespace art
