// screen_checks_tests.cpp: the screenshot checks against painted pictures of
// the game's screens: they pass on the right picture and fail on a blank, a
// flat, a frozen or a wrong one, also when the window is larger than the game.
#include <cstdio>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "png_image.h"
#include "screen_checks.h"

namespace {

using shot::Image;
using shot::Rect;

// ---- Painting -------------------------------------------------------------

void Blend(Image& image, Rect r, uint32_t colour, int alpha)
{
    // Picks out red, green and blue from 0xRRGGBB in the order a pixel stores them; the shifts
    // bind tighter than the masks.
    const int c[3] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
    // Nothing is clipped here, so the rectangle has to lie inside the picture.
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            uint8_t* p = image.At(x, y);
            // Alpha 255 replaces the pixel and 0 leaves it as it was. Black at alpha 200 over a
            // red of 110 gives 110 * 55 / 255 = 23.
            for (int k = 0; k < 3; ++k) p[k] = uint8_t((c[k] * alpha + p[k] * (255 - alpha)) / 255);
        }
}

// Draws a border one pixel wide from four strips. The side strips leave out the top and bottom
// rows, so no corner is blended twice: orange's red at alpha 160 over black comes out as 160, but
// a second pass would lift it to 219. The height must be at least 2, or the top and bottom strips
// fall on the same row.
void Outline(Image& image, Rect r, uint32_t colour, int alpha)
{
    Blend(image, {r.x, r.y, r.width, 1}, colour, alpha);
    Blend(image, {r.x, r.y + r.height - 1, r.width, 1}, colour, alpha);
    Blend(image, {r.x, r.y + 1, 1, r.height - 2}, colour, alpha);
    Blend(image, {r.x + r.width - 1, r.y + 1, 1, r.height - 2}, colour, alpha);
}

// A line of text as blocky glyphs, 5 x 9 pixels, 7 apart.
void Text(Image& image, int x, int y, int glyphs, uint32_t colour, int alpha = 255)
{
    // Each glyph is two stems and a crossbar, at the top for even glyphs and at half height for
    // odd ones. A line of n glyphs is 7n - 2 pixels wide, so 11 glyphs take 75.
    for (int i = 0; i < glyphs; ++i) {
        Blend(image, {x + i * 7, y, 1, 9}, colour, alpha);
        Blend(image, {x + i * 7 + 4, y, 1, 9}, colour, alpha);
        Blend(image, {x + i * 7, y + 4 * (i % 2), 5, 1}, colour, alpha);
    }
}

// Olive earth with a grain, never dark.
Image Ground()
{
    Image image = shot::MakeImage(1024, 768, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            // The grain comes from the coordinates alone, so two calls give the same earth and
            // areas not painted over compare as equal. Unsigned arithmetic lets the products wrap
            // without undefined behaviour.
            const unsigned hash = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
            // The grain runs from -20 to 20 and the patch below from 0 to 6, which keeps red
            // within 90 to 136, green within 78 to 124 and blue within 52 to 72, so no channel
            // wraps in its byte.
            const int grain = int(hash % 41) - 20;
            const int patch = (x / 40 + y / 40) % 7;
            uint8_t* p = image.At(x, y);
            p[0] = uint8_t(110 + grain + patch);
            p[1] = uint8_t(104 + grain - patch);
            p[2] = uint8_t(62 + int(hash / 41 % 21) - 10);
        }
    // Trench rows under the cells, and the command panel's plates.
    Blend(image, {30, 578, 730, 180}, 0x5A4630, 120);
    Blend(image, {784, 0, 240, 768}, 0xA89870, 200);
    return image;
}

// What Paint draws. The defaults give a play screen with no soldier, and each test names just the
// fields in which its picture differs. Designated initializers must follow the order of
// declaration.
struct Screen {
    bool briefing = false;      // the briefing panel is on top
    bool frame = true;          // its orange frame is drawn
    bool hudText = true;        // the heads-up texts are drawn
    // Any negative column means no soldier.
    int soldierColumn = -1;     // a soldier in row 0 of this column
    int moneyDigits = 4;        // 1000 has four digits, 900 three
    // Only the number of digits is painted, so a changed figure must have a different length to
    // show up as a change.
    int cartridgeDigits = 3;
    bool sellButton = false;    // a selected soldier's sell button
};

// Paints from the bottom layer to the top: earth, cells and shop, soldier, sell button, heads-up
// bar, briefing. Later layers blend over earlier ones, so their order matters. Equal settings give
// equal pixels.
Image Paint(const Screen& s)
{
    Image image = Ground();
    // The briefing picture has neither cells nor shop, so going from it to a play picture changes
    // those areas too.
    if (!s.briefing) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 12; ++column) {
                const Rect cell = shot::CellArea(row, column);
                Blend(image, cell, 0x6E5A3C, 180);
                Outline(image, {cell.x + 4, cell.y + 4, 40, 40}, 0xC8B48C, 180);
            }
        // Four plates 48 pixels wide and 55 apart, reaching from x 800 to 1012, each with a short
        // white label.
        for (int i = 0; i < 4; ++i) {
            Blend(image, {800 + 55 * i, 30, 48, 64}, 0x3C4632, 200);
            Text(image, 806 + 55 * i, 80, 4, 0xFFFFFF);
        }
    }
    if (s.soldierColumn >= 0) {
        const Rect cell = shot::CellArea(0, s.soldierColumn);
        // Opaque, so the cell's plate and outline vanish under the soldier's own background before
        // the body, head and green bar are drawn.
        Blend(image, cell, 0x4A3A28, 255);
        Blend(image, {cell.x + 14, cell.y + 10, 20, 28}, 0x2E6B2E, 255);
        Blend(image, {cell.x + 19, cell.y + 4, 10, 10}, 0xE0B890, 255);
        Blend(image, {cell.x + 9, cell.y + 40, 30, 3}, 0x00FF00, 200);
    }
    if (s.sellButton) {
        Blend(image, shot::SellButtonArea(), 0x8C1E1E, 255);
        Text(image, 864, 472, 4, 0xFFFFFF);
    }
    // The heads-up bar and its six texts: label and figure.
    Blend(image, shot::HudBar(), 0x000000, 200);
    if (s.hudText) {
        // Start x and glyph count of each label; the figure's digits follow as further glyphs of
        // the same line. Money starts at x 150 with 7 + 4 = 11 glyphs, so going from 1000 to 900
        // removes the last one, at x 220.
        const int labels[6][2] = {{30, 7}, {150, 7}, {285, 7}, {375, 7}, {470, 9}, {610, 5}};
        const int figures[6] = {1, s.moneyDigits, 1, 2, s.cartridgeDigits, 3};
        for (int i = 0; i < 6; ++i)
            Text(image, labels[i][0], 7, labels[i][1] + figures[i], 0xFFFF00);
    }
    if (s.briefing) {
        Blend(image, shot::BriefingPanel(), 0x000000, 200);
        // Drawn after the panel, so the orange blends with the darkened earth and not with the
        // bare one.
        if (s.frame) Outline(image, shot::BriefingFrame(), 0xFFAA00, 160);
        // Rows lie 16 pixels apart from y 282, with row 4 at y 346 left blank. Their lengths cycle
        // through 60, 65 and 70 glyphs.
        for (int line = 0; line < 7; ++line)
            if (line != 4) Text(image, 152, 282 + line * 16, 60 + line % 3 * 5, 0xFFFFFF, 200);
        Blend(image, shot::StartButton(), 0x8C7850, 255);
        Text(image, 375, 412, 5, 0x000000);
    }
    return image;
}

Image Briefing() { return Paint({.briefing = true}); }
// The state after buying into cell (0, 5): money has lost a digit against Briefing(), while the
// cartridge figure keeps its three.
Image Play() { return Paint({.soldierColumn = 5, .moneyDigits = 3, .cartridgeDigits = 3}); }

// The picture scaled by a whole factor (nearest pixel) and centred on a canvas
// of the given size, as a window larger than the game shows it.
Image InWindow(const Image& picture, int factor, int width, int height)
{
    Image canvas = shot::MakeImage(width, height, 0x000000);
    // The canvas must be at least as large as the scaled picture, or the offsets turn negative and
    // pixels land outside it. For factor 2 in 2048 x 1600 they are 0 and (1600 - 1536) / 2 = 32.
    const int ox = (width - picture.width * factor) / 2;
    const int oy = (height - picture.height * factor) / 2;
    for (int y = 0; y < picture.height * factor; ++y)
        for (int x = 0; x < picture.width * factor; ++x) {
            // The whole division gives each source pixel a block of factor x factor: with factor
            // 2, x 6 and 7 both read column 3.
            const uint8_t* p = picture.At(x / factor, y / factor);
            uint8_t* q = canvas.At(ox + x, oy + y);
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
        }
    return canvas;
}

// The names of the checks that failed.
std::string Failed(const std::vector<shot::Check>& checks)
{
    // Joined by commas and empty when every check passed. The tests search this text for one name,
    // so other checks may fail alongside it.
    std::string names;
    for (const auto& c : checks)
        if (!c.passed) names += (names.empty() ? "" : ", ") + c.name;
    return names;
}

// ---- The briefing screen --------------------------------------------------

TEST(BriefingCheck, PassesOnTheBriefing)
{
    const auto checks = shot::CheckBriefing(Briefing());
    EXPECT_TRUE(shot::AllPassed(checks)) << shot::Report(checks);
}

TEST(BriefingCheck, PassesInALargerWindow)
{
    // 2048 x 1536 fills a window of 2048 x 1600 with bars above and below.
    const auto checks = shot::CheckBriefing(InWindow(Briefing(), 2, 2048, 1600));
    EXPECT_TRUE(shot::AllPassed(checks)) << shot::Report(checks);
}

TEST(BriefingCheck, FailsOnTheWrongPicture)
{
    Image noHud = Briefing();
    // Opaque black wipes out the yellow texts and the earth behind them, unlike the case without
    // heads-up text, where the earth still shows through the bar.
    Blend(noHud, shot::HudBar(), 0x000000, 255);
    const struct {
        const char* name;
        Image picture;
        const char* mustFail;  // one of the checks that must fail
    } cases[] = {
        {"blank", shot::MakeImage(1024, 768, 0x000000), "picture is not flat"},
        {"flat grey", shot::MakeImage(1024, 768, 0x808080), "heads-up bar with yellow text"},
        {"the play screen", Play(), "briefing panel is dark"},
        {"no frame", Paint({.briefing = true, .frame = false}), "orange frame around the panel"},
        {"no heads-up text", Paint({.briefing = true, .hudText = false}),
         "heads-up bar with yellow text"},
        {"black bar without text", noHud, "heads-up bar with yellow text"},
        {"picture not scaled to its window", InWindow(Briefing(), 1, 1280, 1024),
         "orange frame around the panel"},
    };
    // The unscaled case is painted at 1:1 from (128, 128), whereas a 1280 x 1024 window calls for
    // scale 1.25 from (0, 32), so the frame is not where the check looks for it.
    for (const auto& c : cases) {
        const auto checks = shot::CheckBriefing(c.picture);
        EXPECT_NE(Failed(checks).find(c.mustFail), std::string::npos)
            << c.name << ": expected \"" << c.mustFail << "\" to fail\n" << shot::Report(checks);
    }
}

// ---- Play after the purchase ----------------------------------------------

TEST(PlayCheck, PassesAfterTheStartAndThePurchase)
{
    const auto checks = shot::CheckPlay(Briefing(), Play(), 0, 5);
    EXPECT_TRUE(shot::AllPassed(checks)) << shot::Report(checks);
}

TEST(PlayCheck, FailsOnTheWrongPicture)
{
    // Each picture spoils one thing a real purchase would show. With the soldier in column 7, the
    // clicked column 5 still looks like an empty cell.
    const struct {
        const char* name;
        Image after;
        int column;            // the cell that was clicked
        const char* mustFail;
    } cases[] = {
        {"frozen on the briefing", Briefing(), 5, "briefing panel gone"},
        {"blank", shot::MakeImage(1024, 768, 0x000000), 5, "picture is not flat"},
        {"no soldier placed", Paint({.moneyDigits = 3}), 5, "cell unlike the empty cells"},
        {"soldier in another cell", Paint({.soldierColumn = 7, .moneyDigits = 3}), 5,
         "cell unlike the empty cells"},
        {"money unchanged", Paint({.soldierColumn = 5}), 5, "money figure changed"},
        {"shop never shown", [] {
             // A play picture whose first shop plate, 48 x 64 at (800, 30), is put back to the
             // briefing's pixels, so that area shows no change since the start.
             Image i = Play();
             const Image b = Briefing();
             for (int y = 30; y < 94; ++y)
                 for (int x = 800; x < 848; ++x)
                     for (int k = 0; k < 3; ++k) i.At(x, y)[k] = b.At(x, y)[k];
             return i;
         }(), 5, "shop shown after the start"},
        {"no heads-up text", Paint({.hudText = false, .soldierColumn = 5}), 5,
         "heads-up bar with yellow text"},
    };
    for (const auto& c : cases) {
        const auto checks = shot::CheckPlay(Briefing(), c.after, 0, c.column);
        EXPECT_NE(Failed(checks).find(c.mustFail), std::string::npos)
            << c.name << ": expected \"" << c.mustFail << "\" to fail\n" << shot::Report(checks);
    }
}

TEST(PlayCheck, CellAtTheEdgeIsComparedWithCellsOnOneSide)
{
    // The first and last of the twelve columns have a neighbour on one side only.
    for (int column : {0, 11}) {
        const Image after = Paint({.soldierColumn = column, .moneyDigits = 3});
        const auto checks = shot::CheckPlay(Briefing(), after, 0, column);
        EXPECT_TRUE(shot::AllPassed(checks)) << "column " << column << "\n" << shot::Report(checks);
        // The same edge cell without a soldier must fail, which shows that the comparison is
        // really made there and not skipped.
        const auto empty = shot::CheckPlay(Briefing(), Paint({.moneyDigits = 3}), 0, column);
        EXPECT_NE(Failed(empty).find("cell unlike the empty cells"), std::string::npos)
            << "column " << column;
    }
}

TEST(FiredCheck, SeesTheCartridgeFigureChange)
{
    // Two digits instead of three: the twelfth glyph of the cartridge text, at x 470 + 77 = 547,
    // is gone.
    const Image fired = Paint({.soldierColumn = 5, .moneyDigits = 3, .cartridgeDigits = 2});
    EXPECT_TRUE(shot::CartridgesChanged(Briefing(), fired));
    // The purchase alone changes the money figure, not the cartridges.
    EXPECT_FALSE(shot::CartridgesChanged(Briefing(), Play()));
    EXPECT_FALSE(shot::CartridgesChanged(Play(), Play()));
}

// ---- Selection and the right mouse button ---------------------------------

TEST(SelectionCheck, SellButtonComesAndGoes)
{
    // Equal to Play() except for the sell button, so nothing else can account for the result.
    const Image selected = Paint({.soldierColumn = 5, .moneyDigits = 3, .sellButton = true});
    EXPECT_TRUE(shot::AllPassed(shot::CheckSelection(Play(), selected, Play())));

    const struct {
        const char* name;
        Image selected, cleared;
        const char* mustFail;
    } cases[] = {
        {"click on the soldier did not select it", Play(), Play(),
         "sell button shown for the selected soldier"},
        {"right button ignored", selected, selected, "selection cleared by the right button"},
        {"cleared to a blank screen", selected, shot::MakeImage(1024, 768, 0),
         "selection cleared by the right button"},
    };
    // The blank case has no sell button either, so the button's absence alone must not count as a
    // cleared selection.
    for (const auto& c : cases) {
        const auto checks = shot::CheckSelection(Play(), c.selected, c.cleared);
        EXPECT_NE(Failed(checks).find(c.mustFail), std::string::npos)
            << c.name << "\n" << shot::Report(checks);
    }
}

// ---- The end and the battle -----------------------------------------------

Image GameOver()
{
    Image image = shot::MakeImage(1024, 768, 0x000000);
    // "GAME OVER" at scale 2, centred on x 400 from y 300.
    for (int i = 0; i < 9; ++i) {
        // Two stems and a bar, 12 pixels wide and 16 apart. Nine of them cover x 330 to 469, and
        // the space between the words is painted as a letter too.
        Blend(image, {330 + i * 16, 300, 3, 20}, 0xFFFFFF, 255);
        Blend(image, {330 + i * 16 + 9, 300, 3, 20}, 0xFFFFFF, 255);
        Blend(image, {330 + i * 16, 309, 12, 2}, 0xFFFFFF, 255);
    }
    return image;
}

TEST(GameOverCheck, PassesOnlyOnTheEndScreen)
{
    EXPECT_TRUE(shot::AllPassed(shot::CheckGameOver(GameOver())));
    EXPECT_TRUE(shot::AllPassed(shot::CheckGameOver(InWindow(GameOver(), 2, 2048, 1536))));

    Image withHud = GameOver();
    // Black over black changes nothing, so the yellow glyphs drawn next are all that sets this
    // picture apart from the real end screen.
    Blend(withHud, shot::HudBar(), 0x000000, 200);
    Text(withHud, 30, 7, 8, 0xFFFF00);
    const struct {
        const char* name;
        Image picture;
        const char* mustFail;
    } cases[] = {
        {"blank", shot::MakeImage(1024, 768, 0), "white end text in the middle"},
        {"the play screen", Play(), "screen is dark"},
        {"the briefing", Briefing(), "screen is dark"},
        {"heads-up line still drawn", withHud, "no heads-up line"},
    };
    for (const auto& c : cases) {
        const auto checks = shot::CheckGameOver(c.picture);
        EXPECT_NE(Failed(checks).find(c.mustFail), std::string::npos)
            << c.name << "\n" << shot::Report(checks);
    }
}

TEST(ExplosionMeasure, TellsAFireballFromTracers)
{
    Image battle = Play();
    // Five bullets in flight: a 2-pixel streak in a soft glow.
    for (int i = 0; i < 5; ++i) {
        // The bullets are 120 pixels apart, so no 16 x 16 square holds two of them. One square can
        // hold 2 * 16 = 32 streak pixels but 8 * 16 = 128 glow pixels, so the limit of 100 below
        // also demands that the glow is not all counted as fire.
        Blend(battle, {120 + i * 120, 200, 8, 32}, 0xFFB040, 90);
        Blend(battle, {123 + i * 120, 204, 2, 26}, 0xFFE060, 230);
    }
    // The play picture without bullets has to measure zero, or its earth and plates would add to
    // the counts below.
    EXPECT_EQ(shot::LargestFire(Play()), 0);
    const int tracers = shot::LargestFire(battle);
    EXPECT_GT(tracers, 0);
    // The same 100 is the default LEAST of shotcheck's explosion command.
    EXPECT_LT(tracers, 100);

    // A fireball of radius 15 over a tank at (336, 300).
    for (int y = -15; y <= 15; ++y)
        for (int x = -15; x <= 15; ++x)
            if (x * x + y * y <= 225)
                Blend(battle, {360 + x, 324 + y, 1, 1},
                      x * x + y * y < 64 ? 0xFFFBE0 : 0xF07A1C, 240);
    // A square centred on the fireball lies wholly inside it: its corner is at 8 * 8 + 8 * 8 =
    // 128, under 225. That allows up to 256, and 200 leaves some slack.
    EXPECT_GE(shot::LargestFire(battle), 200);
}

// ---- PNG files ------------------------------------------------------------

TEST(PngImage, WritesAndReadsBack)
{
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string path =
        ::testing::TempDir() + "screen_checks_" + std::to_string(getpid()) + ".png";
    const Image picture = Play();
    std::string error;
    ASSERT_TRUE(shot::WritePng(path, picture, error)) << error;
    Image back;
    ASSERT_TRUE(shot::ReadPng(path, back, error)) << error;
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 768);
    // PNG is lossless, so every byte has to come back unchanged.
    EXPECT_EQ(back.rgb, picture.rgb);

    // A file that is not a PNG is refused with a message.
    FILE* f = std::fopen(path.c_str(), "wb");
    // Opening for writing has emptied the PNG written above, so only the text below remains in the
    // file.
    ASSERT_NE(f, nullptr);
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_FALSE(shot::ReadPng(path, back, error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
    std::remove(path.c_str());
    // The file is gone by now, and a missing file must be reported as a failure as well.
    EXPECT_FALSE(shot::ReadPng(path, back, error));
}

} // namespace
