// contact_sheet.cpp: lays the entries out in rows, each frame on a
// checkerboard (so transparency shows) with a gap between frames, small
// pictures at double size.
#include "contact_sheet.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "art_table.h"
#include "painter.h"
#include "png_writer.h"

namespace art {

namespace {

// Decodes the finished pack images again and lays them out on one labelled sheet, so the sheet
// shows what was encoded and not a fresh drawing. The work runs in three passes: decode and
// measure each image into an Item, flow the items into rows to learn the sheet's height, then
// draw. The passes share two lists with matching indexes, items and places. Decoded surfaces stay
// alive from the first pass until the last one has drawn them.
constexpr int SheetWidth = 1200;
// Used at the sheet's edges and between rows; neighbours in a row stand two margins apart.
constexpr int Margin = 12;
// Holds two lines of text, with baselines 12 and 25 pixels below the item's top.
constexpr int LabelHeight = 30;
constexpr int FrameGap = 4;

// Reads a PNG out of a byte buffer for cairo.
struct PngSource {
    // A view, not a copy: the image's bytes must outlive the decoding.
    std::span<const uint8_t> Bytes;
    size_t Position = 0;
};

// Called by cairo repeatedly while it decodes, each time for exactly length bytes, so Position has
// to carry over between calls.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* src = static_cast<PngSource*>(closure);
    // Position never passes the end, so the subtraction cannot wrap below zero.
    if (src->Bytes.size() - src->Position < length)
        return CAIRO_STATUS_READ_ERROR;
    std::copy_n(src->Bytes.begin() + long(src->Position), length, data);
    src->Position += length;
    return CAIRO_STATUS_SUCCESS;
}

struct Item {
    const ArtEntry* Entry;
    // Owned by the item; released once its frames are on the sheet.
    cairo_surface_t* Image;
    // Frame sizes are in the picture's own pixels, before Scale.
    int Frames, FrameW, FrameH, Scale;
    int Width, Height; // of the whole item with its label
};

void Checkerboard(cairo_t* cr, double x, double y, double w, double h, bool dark)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The squares are whole 8 pixel ones, so the last row or column may overshoot. A field 50 high
    // gets seven rows, 56 pixels, and the clip cuts the rest.
    cairo_clip(cr);
    SetColour(cr, dark ? 0x202020 : 0x9A9A9A);
    cairo_paint(cr);
    SetColour(cr, dark ? 0x303030 : 0xC8C8C8);
    for (int j = 0; j * 8 < h; ++j)
        for (int i = j % 2; i * 8 < w; i += 2)
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

std::vector<uint8_t> DrawContactSheet(const std::vector<std::vector<uint8_t>>& images)
{
    std::vector<Item> items;
    for (size_t i = 0; i < images.size() && i < ArtTable.size(); ++i) {
        PngSource src{images[i]};
        cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadPng, &src);
        // On failure cairo hands back a surface in an error state, not null, so the status must be
        // asked for.
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("contact sheet: entry " + std::to_string(i + 1) +
                                     " does not decode");
        const ArtEntry& e = ArtTable[i];
        // Starts as one frame of the decoded size, which suits pictures used whole and the font
        // page, whose row has no size.
        Item it{&e, image, 1, cairo_image_surface_get_width(image),
                cairo_image_surface_get_height(image), 1, 0, 0};
        if (e.Frames > 0) {
            it.Frames = e.Frames;
            it.FrameW = e.FrameWidth;
        }
        const int natural = it.Frames * it.FrameW + (it.Frames - 1) * FrameGap;
        // The tank is 4 * 48 + 3 * 4 = 204 wide, 408 doubled, and 96 high doubled, so it is
        // enlarged. START is 470 wide and would pass 560, so it stays at single size.
        it.Scale = (natural * 2 <= 560 && it.FrameH * 2 <= 160) ? 2 : 1;
        // Gaps are not scaled: the doubled tank takes 4 * 96 + 12 = 396. The minimum of 150 leaves
        // room for the label over tiny pictures.
        it.Width = std::max(it.Frames * it.FrameW * it.Scale + (it.Frames - 1) * FrameGap, 150);
        it.Height = LabelHeight + it.FrameH * it.Scale;
        items.push_back(it);
    }

    // Flow the items into rows.
    struct Placed {
        int X, Y;
    };
    std::vector<Placed> places;
    int x = Margin, y = Margin, rowHeight = 0;
    for (const auto& it : items) {
        // The second test keeps an item too wide for the sheet from starting a new row when it
        // already stands at the start of one.
        if (x + it.Width > SheetWidth - Margin && x > Margin) {
            x = Margin;
            y += rowHeight + Margin;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += it.Width + 2 * Margin;
        rowHeight = std::max(rowHeight, it.Height);
    }
    // The loop adds a row's height only on wrapping, so the last row is added here.
    const int height = y + rowHeight + Margin;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SheetWidth, height);
    cairo_t* cr = cairo_create(sheet);
    SetColour(cr, 0x3A3C3E);
    cairo_paint(cr);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const double px = places[i].X, py = places[i].Y;
        const ArtEntry& e = *it.Entry;
        // Appended rather than "#" + a temporary string: GCC 12 at -O3 warns
        // falsely (-Wrestrict) about that copy.
        const std::string label = std::string("#").append(std::to_string(e.Number)) + "  " + e.Name;
        DrawText(cr, label, px, py + 12, 12, true, 0xFFFFFF, false);
        std::string size = std::to_string(it.FrameW) + " x " + std::to_string(it.FrameH);
        size += e.Frames > 0 ? ", " + std::to_string(e.Frames) + " frames" : ", whole";
        DrawText(cr, size, px, py + 25, 10.5, false, 0xC8C8C8, false);
        const bool dark = e.Kind == EntryKind::FontPage;
        for (int f = 0; f < it.Frames; ++f) {
            const double fx = px + f * (it.FrameW * it.Scale + FrameGap), fy = py + LabelHeight;
            Checkerboard(cr, fx, fy, it.FrameW * it.Scale, it.FrameH * it.Scale, dark);
            cairo_save(cr);
            cairo_rectangle(cr, fx, fy, it.FrameW * it.Scale, it.FrameH * it.Scale);
            cairo_clip(cr);
            cairo_translate(cr, fx, fy);
            cairo_scale(cr, it.Scale, it.Scale);
            // The offset is in unscaled picture pixels because the scale is already set. For the
            // tank's third frame, -96 brings that frame to the origin, and the clip hides the
            // others.
            cairo_set_source_surface(cr, it.Image, -f * it.FrameW, 0);
            // The filter belongs to the source pattern just set, so it must follow that call.
            // Nearest keeps enlarged pixels sharp.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(it.Image);
    }
    cairo_destroy(cr);
    auto png = EncodePng(sheet);
    cairo_surface_destroy(sheet);
    return png;
}

} // namespace art
