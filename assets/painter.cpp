// painter.cpp: the shared drawing helpers.
#include "painter.h"

#include <cairo-ft.h>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace art {

namespace {

// The faces for text inside pictures, open for the whole run of the generator.
struct PictureFonts {
    // Index 0 is the regular face and 1 the bold one, in both arrays. The cairo faces are built on
    // the FreeType ones and keep using them, so a FreeType face must not be closed while its cairo
    // face can still draw.
    FT_Library Library = nullptr;
    FT_Face Faces[2] = {nullptr, nullptr};
    cairo_font_face_t* CairoFaces[2] = {nullptr, nullptr};
};

// The one shared set, built on first use: OpenPictureFonts fills it, and both text functions read
// from it.
PictureFonts& Fonts()
{
    static PictureFonts fonts;
    return fonts;
}

} // namespace

void SetColour(cairo_t* cr, uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

// Works on each 8-bit channel by itself. Up to 1.0 the channel is multiplied, so 128 at 0.5 gives
// 64; above 1.0 it covers that share of its distance to 255, so 100 at 1.5 gives 100 + 155 * 0.5 =
// 177.5, rounded to 178. A factor of 2 is white.
uint32_t Shade(uint32_t rgb, double factor)
{
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        double c = (rgb >> shift) & 0xFF;
        c = factor <= 1.0 ? c * factor : c + (255.0 - c) * (factor - 1.0);
        // The clamp keeps a factor below 0 or above 2 from spilling into the neighbouring channel.
        out |= uint32_t(std::lround(std::fmin(255.0, std::fmax(0.0, c)))) << shift;
    }
    return out;
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Caps the radius at half the shorter side so that opposite corners can't overlap: 10 x 6 with
    // r = 5 uses 3.
    r = std::fmin(r, std::fmin(w, h) / 2);
    // Without a new sub-path, cairo_arc would draw a line from the current point to the first
    // corner. The arcs then run clockwise from the top right, and cairo adds the straight sides
    // between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Needs at least one x, y pair, and an empty current path, since the fill also takes in whatever
// path is already pending.
void FillPolygon(cairo_t* cr, std::initializer_list<double> xy, uint32_t rgb)
{
    const double* p = xy.begin();
    cairo_move_to(cr, p[0], p[1]);
    // Stops when fewer than two values are left, so an odd trailing number is ignored.
    for (p += 2; p + 1 < xy.end(); p += 2)
        cairo_line_to(cr, p[0], p[1]);
    cairo_close_path(cr);
    SetColour(cr, rgb);
    cairo_fill(cr);
}

void FillGradientRect(cairo_t* cr, double x, double y, double w, double h, double r,
                      uint32_t top, uint32_t bottom, double alpha)
{
    // Only y varies along this line, so the colour is the same across the whole width and x
    // doesn't matter.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, ((top >> 16) & 0xFF) / 255.0,
                                      ((top >> 8) & 0xFF) / 255.0, (top & 0xFF) / 255.0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, ((bottom >> 16) & 0xFF) / 255.0,
                                      ((bottom >> 8) & 0xFF) / 255.0, (bottom & 0xFF) / 255.0,
                                      alpha);
    RoundedRectPath(cr, x, y, w, h, r);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up the local one.
    cairo_pattern_destroy(g);
}

void Sandbag(cairo_t* cr, double cx, double cy, double w, double h, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // From here the bag is drawn around the origin, so the shadow offset, highlight and seam all
    // turn with it.
    cairo_rotate(cr, angle);
    // Shadow on the ground, then the bag with a lit top-left and a seam.
    RoundedRectPath(cr, -w / 2 + 0.8, -h / 2 + 1.0, w, h, std::fmin(w, h) * 0.45);
    SetColour(cr, 0x000000, 0.35);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(-w * 0.15, -h * 0.2, 0.5, 0, 0,
                                                     std::fmax(w, h) * 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, 0xD8 / 255.0, 0xC8 / 255.0, 0x9C / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0x8E / 255.0, 0x7C / 255.0, 0x55 / 255.0);
    RoundedRectPath(cr, -w / 2, -h / 2, w, h, std::fmin(w, h) * 0.45);
    cairo_set_source(cr, g);
    // Keeps the outline so that the stroke below can reuse it as the edge of the bag.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, colour::SandDark, 0.9);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // The tied end of the bag.
    SetColour(cr, colour::SandDark, 0.8);
    cairo_set_line_width(cr, 0.6);
    // The seam crosses the bag's shorter dimension near one end of the longer one. A 20 x 10 bag
    // gets it at x = 10 - 3.5 = 6.5, from y = -4 to 4.
    if (w >= h) {
        cairo_move_to(cr, w / 2 - h * 0.35, -h / 2 + 1);
        cairo_line_to(cr, w / 2 - h * 0.35, h / 2 - 1);
    } else {
        cairo_move_to(cr, -w / 2 + 1, h / 2 - w * 0.35);
        cairo_line_to(cr, w / 2 - 1, h / 2 - w * 0.35);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Rivet(cairo_t* cr, double cx, double cy, double r)
{
    CirclePath(cr, cx, cy, r);
    SetColour(cr, colour::SteelDark);
    cairo_fill(cr);
    // The highlight sits up and left of the centre and stays within the dark dot: its far edge is
    // about 0.87 r from the middle.
    CirclePath(cr, cx - r * 0.3, cy - r * 0.3, r * 0.45);
    SetColour(cr, colour::SteelLight, 0.9);
    cairo_fill(cr);
}

void SoftShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Turns the unit circle and its gradient into an ellipse of radii rx and ry. Neither may be 0,
    // as cairo can't invert such a scale.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0, 0, 0, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    CirclePath(cr, 0, 0, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Call before drawing text. A failure returns at once, so a bad bold path leaves the regular face
// already open.
bool OpenPictureFonts(const std::string& regularPath, const std::string& boldPath)
{
    auto& f = Fonts();
    if (!f.Library && FT_Init_FreeType(&f.Library) != 0)
        return false;
    const std::string paths[2] = {regularPath, boldPath};
    for (int i = 0; i < 2; ++i) {
        if (FT_New_Face(f.Library, paths[i].c_str(), 0, &f.Faces[i]) != 0)
            return false;
        f.CairoFaces[i] = cairo_ft_font_face_create_for_ft_face(f.Faces[i], 0);
    }
    return true;
}

double DrawText(cairo_t* cr, const std::string& text, double cx, double y, double size,
                bool bold, uint32_t rgb, bool centred, double alpha)
{
    auto& f = Fonts();
    cairo_save(cr);
    cairo_set_font_face(cr, f.CairoFaces[bold ? 1 : 0]);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the inked part rather than the advance: with cx = 100, a bearing of 1 and a width of
    // 21, x is 88.5, which then rounds to 89.
    const double x = centred ? cx - ext.x_bearing - ext.width / 2 : cx;
    cairo_move_to(cr, std::round(x), y);
    SetColour(cr, rgb, alpha);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
    // This is the pen advance, which includes the space around the glyphs and can differ from the
    // inked width used for centring.
    return ext.x_advance;
}

void DrawOutlinedText(cairo_t* cr, const std::string& text, double cx, double y, double size,
                      uint32_t rgb, uint32_t outline)
{
    auto& f = Fonts();
    cairo_save(cr);
    cairo_set_font_face(cr, f.CairoFaces[1]);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, std::round(cx - ext.x_bearing - ext.width / 2), y);
    cairo_text_path(cr, text.c_str());
    SetColour(cr, outline, 0.9);
    // The stroke straddles the glyph edge, one unit to each side. The fill comes afterwards to
    // cover the inner half and keep the letters at full weight.
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColour(cr, rgb);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Tint(cairo_t* cr, double x, double y, double w, double h, double amount)
{
    cairo_save(cr);
    // ATOP keeps the alpha of the target, where the default operator would also paint the empty
    // pixels.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_rectangle(cr, x, y, w, h);
    // The size of amount is the opacity of the overlay: -0.25 takes an opaque 200 to 150. Zero
    // falls to the black branch with alpha 0 and changes nothing.
    if (amount > 0)
        cairo_set_source_rgba(cr, 1, 1, 1, amount);
    else
        cairo_set_source_rgba(cr, 0, 0, 0, -amount);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace art
