// artgen_main.cpp: valdrin_artgen, run by the build. Draws every picture of
// the art table, bakes the font, and writes the pack (data.pak), the font
// file (engine.pak), the contact sheet and the game icon.
//
//   valdrin_artgen DATA_DIR ART_DIR DejaVuSans.ttf DejaVuSans-Bold.ttf
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "art_table.h"
#include "contact_sheet.h"
#include "font_baker.h"
#include "pack_reader.h"
#include "pack_writer.h"
#include "painter.h"
#include "png_writer.h"

namespace {

// 12 pixels to the em gives DejaVu Sans a line height of 14 pixels.
constexpr int FontPixelSize = 12;

// Returns the exit code as well as printing, so main can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "valdrin_artgen: %s\n", message.c_str());
    return 1;
}

// The PNG of one entry, checked against the table's frame size and count.
std::vector<uint8_t> EntryImage(const art::ArtEntry& e, const art::BakedFont& font)
{
    // The font page was already encoded when the font was baked, and its row has neither a size
    // nor a procedure to render with.
    if (e.Kind == art::EntryKind::FontPage)
        return font.PagePng;
    if (e.Kind == art::EntryKind::Placeholder)
        return art::EncodePngRgba(1, 1, std::vector<uint8_t>(4, 0));
    // The surface belongs to this function once rendered, and must live until its pixels are
    // encoded.
    cairo_surface_t* surface = art::RenderEntry(e);
    auto png = art::EncodePng(surface);
    cairo_surface_destroy(surface);
    return png;
}

// Prints the reason itself, so main just returns 1 on false and does not call Fail.
bool WriteOut(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    if (!pack::WriteFileReplacing(path, bytes, error)) {
        std::fprintf(stderr, "valdrin_artgen: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace

// Works in a fixed order: arguments, fonts, all entry images, then the files. An entry that is out
// of order or the wrong size therefore ends the run before any output is written.
int main(int argc, char** argv)
{
    // argc counts the program name, so four required arguments make 5 and icon sizes start at
    // argv[5].
    if (argc < 5)
        return Fail("usage: valdrin_artgen DATA_DIR ART_DIR REGULAR.ttf BOLD.ttf [ICON_SIZE...]");
    std::vector<int> iconSizes;
    for (int i = 5; i < argc; ++i) {
        // atoi gives 0 for text that does not start with a number, which the lower limit then
        // turns away.
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024)
            return Fail(std::string("icon size ") + argv[i] + " is not between 16 and 1024");
        iconSizes.push_back(size);
    }
    const std::string dataDir = argv[1], artDir = argv[2], regular = argv[3], bold = argv[4];
    try {
        if (!art::OpenPictureFonts(regular, bold))
            return Fail("cannot open the fonts " + regular + " and " + bold);
        art::BakedFont font;
        std::string error;
        // Has to come before the entry loop, because the font page entry is a copy of the baked
        // PagePng.
        if (!art::BakeFont(regular, FontPixelSize, font, error))
            return Fail(error);

        std::vector<std::vector<uint8_t>> images;
        for (const auto& e : art::ArtTable) {
            // Before the push, images.size() is the number of entries done, so the first row must
            // be number 1.
            if (e.Number != int(images.size()) + 1)
                return Fail("the art table is out of order at entry " + std::to_string(e.Number));
            images.push_back(EntryImage(e, font));
            uint32_t w = 0, h = 0;
            const int frames = e.Frames > 0 ? e.Frames : 1;
            // Only drawn entries are compared, as the font page's row gives its size as 0 x 0. The
            // shop button in entry 2 must come out at 48 * 3 = 144 by 64.
            if (e.Kind == art::EntryKind::Drawn &&
                (!pack::PngSize(images.back(), w, h) || int(w) != e.FrameWidth * frames ||
                 int(h) != e.FrameHeight))
                return Fail("entry " + std::to_string(e.Number) + " came out the wrong size");
        }
        const auto packBytes = pack::BuildPack(images);

        // The chain stops at the first failed write. The contact sheet is drawn last, after both
        // pack files are in place.
        if (!WriteOut(dataDir + "/data.pak", packBytes) ||
            !WriteOut(dataDir + "/engine.pak", font.FontFile) ||
            !WriteOut(artDir + "/contact_sheet.png", art::DrawContactSheet(images)))
            return 1;
        // With no sizes on the command line the list is empty and no icon is made. A size of 48
        // gives icon-48.png.
        for (const int size : iconSizes) {
            cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
            cairo_t* cr = cairo_create(icon);
            art::DrawIcon(cr, size);
            cairo_destroy(cr);
            const auto iconPng = art::EncodePng(icon);
            cairo_surface_destroy(icon);
            if (!WriteOut(artDir + "/icon-" + std::to_string(size) + ".png", iconPng))
                return 1;
        }
        std::printf("valdrin_artgen: %zu entries (%zu bytes), font of %d glyphs on a %d x %d "
                    "page, line height %d\n",
                    images.size(), packBytes.size(), font.GlyphCount, font.PageWidth,
                    font.PageHeight, font.LineHeight);
    } catch (const std::exception& ex) {
        // Turns exceptions, such as the contact sheet's decoding error, into a message and exit
        // code 1.
        return Fail(ex.what());
    }
    return 0;
}
