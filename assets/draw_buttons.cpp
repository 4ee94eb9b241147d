// draw_buttons.cpp: the command panel's buttons. Each texture holds three
// frames side by side: normal, pointer over (lighter) and pressed (darker,
// the face pushed one pixel down and right). Shop and skill buttons carry an
// icon above their price so a player can tell them apart at a glance.
#include <cmath>
#include <string>

#include "core/price_list.h"
#include "draws.h"
#include "painter.h"

namespace art {

namespace {

enum ButtonState { Normal = 0, Over = 1, Pressed = 2 };

// Colours of a button's plate.
struct PlateColours {
    uint32_t Rim, Top, Bottom;
};

constexpr PlateColours ShopPlate{0x1E2226, 0xD2C69A, 0xA3946A};
constexpr PlateColours GreyPlate{0x3A3A3A, 0xA8A8A8, 0x7E7E7E};

// The plate with its bevel; pressed frames show the bevel reversed.
void DrawPlate(cairo_t* cr, double w, double h, const PlateColours& c, bool pressed)
{
    RoundedRectPath(cr, 0.5, 0.5, w - 1, h - 1, 5);
    SetColour(cr, c.Rim);
    cairo_fill(cr);
    FillGradientRect(cr, 2, 2, w - 4, h - 4, 3.5, pressed ? c.Bottom : c.Top,
                     pressed ? c.Top : c.Bottom);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 2.5, h - 4);
    cairo_line_to(cr, 2.5, 2.5);
    cairo_line_to(cr, w - 4, 2.5);
    SetColour(cr, pressed ? 0x000000 : 0xFFFFFF, pressed ? 0.35 : 0.45);
    cairo_stroke(cr);
}

// Lighter under the pointer, darker while pressed.
void FinishState(cairo_t* cr, const Frame& f)
{
    if (f.Index == Over)
        Tint(cr, 0, 0, f.W, f.H, 0.1);
    else if (f.Index == Pressed)
        Tint(cr, 0, 0, f.W, f.H, -0.2);
}

// A 48 x 64 shop or skill button: plate, icon field, price strip. The icon is
// drawn by iconProc in a 44 x 42 field whose origin is its top-left corner.
template <typename IconProc>
void ShopButton(cairo_t* cr, const Frame& f, const std::string& price, IconProc iconProc)
{
    const bool pressed = f.Index == Pressed;
    const double shift = pressed ? 1 : 0;
    DrawPlate(cr, f.W, f.H, ShopPlate, pressed);
    cairo_save(cr);
    cairo_translate(cr, 2 + shift, 2 + shift);
    cairo_rectangle(cr, 0, 0, 44, 42);
    cairo_clip(cr);
    iconProc(cr);
    cairo_restore(cr);
    FillGradientRect(cr, 2, 46, f.W - 4, 16, 3, 0x32373C, 0x1A1D20);
    DrawText(cr, price, f.W / 2 + shift, 58.5 + shift, 11.5, true, colour::Price);
    FinishState(cr, f);
}

// Appended rather than "$" + text: GCC 12 at -O3 warns falsely (-Wrestrict)
// about the copy that puts a literal in front of a temporary string.
std::string Dollars(int amount)
{
    return std::string("$").append(std::to_string(amount));
}

void Chevron(cairo_t* cr, double cx, double y, double w, double h)
{
    cairo_move_to(cr, cx - w / 2, y + h);
    cairo_line_to(cr, cx, y);
    cairo_line_to(cr, cx + w / 2, y + h);
    cairo_set_line_width(cr, 1.9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetColour(cr, 0x3A2A08);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.1);
    SetColour(cr, colour::Rank);
    cairo_stroke(cr);
}

// Soldier bust with a rifle over the shoulder and one chevron per grade.
void SoldierIcon(cairo_t* cr, int grade)
{
    // Rifle slung behind the right shoulder.
    cairo_move_to(cr, 28, 42);
    cairo_line_to(cr, 35, 7);
    cairo_set_line_width(cr, 2.0);
    SetColour(cr, colour::Gun);
    cairo_stroke(cr);
    // Shoulders and chest.
    FillGradientRect(cr, 5, 29, 30, 16, 7, colour::UniformLight, colour::UniformDark);
    cairo_move_to(cr, 20, 30);
    cairo_line_to(cr, 20, 42);
    SetColour(cr, colour::UniformDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Face and helmet.
    CirclePath(cr, 20, 22, 6.2);
    SetColour(cr, colour::Skin);
    cairo_fill(cr);
    cairo_rectangle(cr, 16.5, 22, 2, 1.2);
    cairo_rectangle(cr, 21.5, 22, 2, 1.2);
    SetColour(cr, 0x2A1E14);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 20, 19.5, 8.4, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    SetColour(cr, grade >= 4 ? 0x3F464A : 0x4B5527);
    cairo_fill(cr);
    RoundedRectPath(cr, 10.5, 18.5, 19, 2.6, 1.2);
    SetColour(cr, 0x2E3418);
    cairo_fill(cr);
    // Rank chevrons, one per grade, stacked on the right.
    for (int i = 0; i < grade; ++i)
        Chevron(cr, 38, 31.0 - i * 5.2, 8, 3.4);
}

// Oil derrick seen from the side, taller with each grade.
void DerrickIcon(cairo_t* cr, int grade)
{
    const double cx = 20, ground = 38;
    const double height = 14 + 6 * grade, half = 6 + 2 * grade;
    // Ground and spilled oil.
    cairo_rectangle(cr, 0, ground, 44, 6);
    SetColour(cr, colour::EarthBrown);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + 4, ground + 1);
    cairo_scale(cr, 1, 0.3);
    CirclePath(cr, 0, 0, half + 3);
    cairo_restore(cr);
    SetColour(cr, colour::Oil, 0.85);
    cairo_fill(cr);
    // Legs, crossed braces and the crown.
    const double top = ground - height;
    cairo_move_to(cr, cx - half, ground);
    cairo_line_to(cr, cx - 2, top);
    cairo_move_to(cr, cx + half, ground);
    cairo_line_to(cr, cx + 2, top);
    SetColour(cr, colour::SteelDark);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    const int levels = 2 + grade;
    for (int i = 0; i < levels; ++i) {
        const double t0 = double(i) / levels, t1 = double(i + 1) / levels;
        const double y0 = ground - height * t0, y1 = ground - height * t1;
        const double h0 = half + (2 - half) * t0, h1 = half + (2 - half) * t1;
        cairo_move_to(cr, cx - h0, y0);
        cairo_line_to(cr, cx + h1, y1);
        cairo_move_to(cr, cx + h0, y0);
        cairo_line_to(cr, cx - h1, y1);
        cairo_move_to(cr, cx - h1, y1);
        cairo_line_to(cr, cx + h1, y1);
    }
    SetColour(cr, colour::Rust);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - 3.5, top - 2.5, 7, 3);
    SetColour(cr, colour::SteelDark);
    cairo_fill(cr);
    // A storage tank beside it from grade 2 on.
    if (grade >= 2) {
        FillGradientRect(cr, 33, ground - 10, 9, 10, 1.5, 0x8A9670, 0x56603E);
        cairo_rectangle(cr, 33, ground - 7, 9, 0.8);
        SetColour(cr, colour::SteelDark, 0.8);
        cairo_fill(cr);
    }
    // Grade pips.
    for (int i = 0; i < grade; ++i) {
        CirclePath(cr, 5 + i * 5, 5, 1.7);
        SetColour(cr, colour::Rank);
        cairo_fill_preserve(cr);
        SetColour(cr, 0x3A2A08);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
}

// An ammunition box with the number of cartridges stencilled on it.
void CartridgeIcon(cairo_t* cr, int size)
{
    constexpr int Count[3] = {10, 21, 32};
    const int n = Count[(size - 1) % 3];
    // Brass cartridges standing out of the open lid, more for bigger boxes.
    for (int i = 0; i < 1 + size * 2; ++i) {
        const double x = 9 + i * (26.0 / (size * 2));
        FillGradientRect(cr, x, 9, 3.4, 10, 1.2, 0xF0D070, 0xA07828);
        cairo_rectangle(cr, x + 0.6, 7, 2.2, 2.6);
        SetColour(cr, 0x8A5A30);
        cairo_fill(cr);
    }
    // Lid top, then the front face.
    FillPolygon(cr, {4, 18, 10, 14, 42, 14, 36, 18}, 0x7A8848);
    FillPolygon(cr, {36, 18, 42, 14, 42, 34, 36, 39}, 0x3C4420);
    FillGradientRect(cr, 4, 18, 32, 21, 1, 0x65723A, 0x4A5428);
    cairo_rectangle(cr, 4.5, 18.5, 31, 20);
    SetColour(cr, 0x262C12);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    DrawText(cr, std::to_string(n), 20, 33.5, 12.5, true, colour::Rank);
}

// A crystal in greys only: never for sale.
void CrystalIcon(cairo_t* cr)
{
    const double cx = 22, cy = 22;
    const double px[6] = {cx, cx + 10, cx + 10, cx, cx - 10, cx - 10};
    const double py[6] = {cy - 15, cy - 6, cy + 6, cy + 15, cy + 6, cy - 6};
    constexpr uint32_t Facets[6] = {0xC8C8C8, 0x9A9A9A, 0x707070, 0x606060, 0x8A8A8A, 0xB4B4B4};
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, px[i], py[i]);
        cairo_line_to(cr, px[(i + 1) % 6], py[(i + 1) % 6]);
        cairo_close_path(cr);
        SetColour(cr, Facets[i]);
        cairo_fill(cr);
    }
    cairo_move_to(cr, px[0], py[0]);
    for (int i = 1; i < 6; ++i)
        cairo_line_to(cr, px[i], py[i]);
    cairo_close_path(cr);
    SetColour(cr, 0x404040);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void CrossHairIcon(cairo_t* cr)
{
    const double cx = 22, cy = 21;
    CirclePath(cr, cx, cy, 13);
    CirclePath(cr, cx, cy, 6.5);
    SetColour(cr, colour::SteelDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        cairo_move_to(cr, cx + 3 * std::cos(a), cy + 3 * std::sin(a));
        cairo_line_to(cr, cx + 17 * std::cos(a), cy + 17 * std::sin(a));
    }
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    CirclePath(cr, cx, cy, 1.8);
    SetColour(cr, 0xC0281C);
    cairo_fill(cr);
}

// Three tracers leaving one muzzle and spreading apart.
void CoverFireIcon(cairo_t* cr)
{
    const double mx = 22, my = 38;
    for (int i = -1; i <= 1; ++i) {
        const double tx = mx + i * 14, ty = 6 + std::abs(i) * 4;
        cairo_move_to(cr, mx + i * 1.5, my - 4);
        cairo_line_to(cr, tx, ty + 5);
        SetColour(cr, 0xC06018, 0.9);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        const double a = std::atan2(ty - my, tx - mx);
        cairo_save(cr);
        cairo_translate(cr, tx, ty);
        cairo_rotate(cr, a + M_PI / 2);
        RoundedRectPath(cr, -1.8, -1, 3.6, 7, 1.8);
        SetColour(cr, 0xE8B040);
        cairo_fill_preserve(cr);
        SetColour(cr, 0x5A3A10);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    RoundedRectPath(cr, mx - 4, my - 5, 8, 9, 1.5);
    SetColour(cr, colour::SteelDark);
    cairo_fill(cr);
}

// A trench square with an arrow out of each side.
void TrenchMoveIcon(cairo_t* cr)
{
    const double cx = 22, cy = 21;
    RoundedRectPath(cr, cx - 6, cy - 6, 12, 12, 2);
    SetColour(cr, colour::PitDark);
    cairo_fill_preserve(cr);
    SetColour(cr, colour::SandDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, -2, -8);
        cairo_line_to(cr, 2, -8);
        cairo_line_to(cr, 2, -13);
        cairo_line_to(cr, 5, -13);
        cairo_line_to(cr, 0, -19);
        cairo_line_to(cr, -5, -13);
        cairo_line_to(cr, -2, -13);
        cairo_close_path(cr);
        SetColour(cr, 0x2F5A22);
        cairo_fill_preserve(cr);
        SetColour(cr, 0x142610);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// A medal on a striped ribbon.
void VeteransIcon(cairo_t* cr)
{
    const double cx = 22;
    FillPolygon(cr, {cx - 9, 2, cx + 9, 2, cx + 4, 20, cx - 4, 20}, 0x9A2A20);
    for (const double x : {-3.0, 3.0}) {
        cairo_move_to(cr, cx + x * 1.8, 2);
        cairo_line_to(cr, cx + x * 0.8, 20);
    }
    SetColour(cr, 0xF0E8D0);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    CirclePath(cr, cx, 28, 10);
    cairo_pattern_t* gold = cairo_pattern_create_radial(cx - 3, 25, 1, cx, 28, 10);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.93, 0.6);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.7, 0.5, 0.12);
    cairo_set_source(cr, gold);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gold);
    SetColour(cr, 0x5A3C08);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, 28 - 6.5);
    for (int i = 1; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? 2.6 : 6.5;
        cairo_line_to(cr, cx + r * std::cos(a), 28 + r * std::sin(a));
    }
    cairo_close_path(cr);
    SetColour(cr, 0x8A5A10);
    cairo_fill(cr);
}

// A wide button with a word on it (SELL, START).
void WordButton(cairo_t* cr, const Frame& f, const PlateColours& plate, const char* word,
                double size, double baseline, bool rivets)
{
    const bool pressed = f.Index == Pressed;
    const double shift = pressed ? 1 : 0;
    DrawPlate(cr, f.W, f.H, plate, pressed);
    if (rivets)
        for (const double x : {8.0, f.W - 8.0})
            for (const double y : {8.0, f.H - 8.0})
                Rivet(cr, x, y, 1.8);
    DrawOutlinedText(cr, word, f.W / 2 + shift, baseline + shift, size, 0xFFF6DC, 0x1A1A14);
    FinishState(cr, f);
}

} // namespace

void DrawSoldierButton(cairo_t* cr, const Frame& f, int grade)
{
    ShopButton(cr, f, Dollars(SoldierPrice[(grade - 1) & 3]), [&](cairo_t* c) { SoldierIcon(c, grade); });
}

void DrawDerrickButton(cairo_t* cr, const Frame& f, int grade)
{
    ShopButton(cr, f, Dollars(DerrickPrice[(grade - 1) & 3]), [&](cairo_t* c) { DerrickIcon(c, grade); });
}

void DrawCartridgeButton(cairo_t* cr, const Frame& f, int size)
{
    ShopButton(cr, f, Dollars(CartridgePrice[(size - 1) % 3]), [&](cairo_t* c) { CartridgeIcon(c, size); });
}

void DrawCrystalButton(cairo_t* cr, const Frame& f, int)
{
    // The same in every frame: it never reacts, as it can never be bought.
    DrawPlate(cr, f.W, f.H, GreyPlate, false);
    cairo_save(cr);
    cairo_translate(cr, 2, 2);
    CrystalIcon(cr);
    cairo_restore(cr);
    FillGradientRect(cr, 2, 46, f.W - 4, 16, 3, 0x505050, 0x383838);
    DrawText(cr, "---", f.W / 2, 58.5, 11.5, true, 0x8A8A8A);
}

void DrawSkillButton(cairo_t* cr, const Frame& f, int skill)
{
    using Icon = void (*)(cairo_t*);
    constexpr Icon Icons[4] = {CrossHairIcon, CoverFireIcon, TrenchMoveIcon, VeteransIcon};
    ShopButton(cr, f, Dollars(SkillPrice), [&](cairo_t* c) { Icons[skill & 3](c); });
}

void DrawSellButton(cairo_t* cr, const Frame& f, int)
{
    WordButton(cr, f, PlateColours{0x1E1412, 0xA8482C, 0x6A2618}, "SELL", 11.5, 17, false);
}

void DrawStartButton(cairo_t* cr, const Frame& f, int)
{
    WordButton(cr, f, PlateColours{0x1A1E12, 0x7C8A44, 0x4A5426}, "START", 25, 30.5, true);
}

} // namespace art
