// briefing_tests.cpp: the briefing panel, its text, and the start of play.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battlefield/trench_grid.h"
#include "core/engine/binding.h"
#include "core/game_state.h"
#include "game_fixture.h"
#include "panel/briefing.h"
#include "panel/shop.h"
#include "panel/skills.h"
#include "panel_setup.h"
#include "recording.h"

namespace {

// Covers the briefing from its text and the creation of its button to the drawing of the panel and
// the switch to play. The text is checked by length and shape: 242 characters, a gap of two line
// breaks and 123 more make 367. The later tests load the game, which leaves it in the briefing
// phase with the game widgets hidden. StartPlay then hides the start button and shows those
// widgets in a fixed order, while pointing at the button does nothing.
TEST(BriefingTextTest, TwoParagraphsOfTheirExactLengths) {
    const std::string text = BriefingText;
    EXPECT_EQ(text.size(), 367u);
    const size_t gap = text.find("\n\n");
    ASSERT_EQ(gap, 242u);
    const std::string first = text.substr(0, gap);
    const std::string second = text.substr(gap + 2);
    EXPECT_EQ(first.back(), ' ');
    EXPECT_EQ(second.size(), 123u);
    EXPECT_NE(second.back(), '.');
    // Plain ASCII, and no other line breaks.
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps a character above 127 from turning negative where char is signed, so the
        // message shows its real byte value.
        unsigned char ch = static_cast<unsigned char>(text[i]);
        // Only the two positions of the gap are let through, so a third line break right after
        // them would fail.
        if (i == gap || i == gap + 1) continue;
        EXPECT_TRUE(ch >= 32 && ch < 127) << "character " << i << " is " << int(ch);
    }
}

using BriefingCreationTest = GameTest;

// Only the briefing is created here, so exactly one image may be added. The frame size of 154 by
// 42 belongs to the texture, while the widget itself is 117 by 33.
TEST_F(BriefingCreationTest, StartButtonIsTheOneWidgetCreatedVisible) {
    CreateBriefing();
    auto& b = Briefing();
    int texture = EntryTexture(39);
    ASSERT_NE(texture, 0);
    auto frames = rec::CallsNamed("tex_SetFrameSize");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].num, (std::vector<double>{double(texture), 154, 42}));
    auto adds = rec::CallsNamed("gui_AddImage");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].num, (std::vector<double>{double(texture), 335, 400, 117, 33, 255, 1, 1,
                                                double(rec::WidgetId(b.StartButton))}));
    EXPECT_EQ(rec::Widget(b.StartButton).proc, StartButtonEvent);
    EXPECT_EQ(rec::TextureId(b.StartButtonTexture), texture);
    // This is the rectangle in which DrawBriefing later puts the text, so the numbers have to
    // agree with those in the drawing test.
    EXPECT_EQ(b.BriefingTextRect.X, 152);
    EXPECT_EQ(b.BriefingTextRect.Y, 280);
    EXPECT_EQ(b.BriefingTextRect.W, 480);
    EXPECT_EQ(b.BriefingTextRect.H, 160);
}

class BriefingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadGame();
    }
};

// The order is the point: what is drawn later covers what came before, so the widgets come last or
// the panel would hide the start button. Each rectangle lies 5 inside the one before: 142 + 5 =
// 147 with width 500 - 10 = 490, then 147 + 5 = 152 with width 480.
TEST_F(BriefingTest, PanelFrameTextThenTheWidgetsOnTop) {
    int font = rec::FontId(Game().MainFont);
    ASSERT_NE(font, 0);
    DrawBriefing();
    const auto& calls = rec::Calls();
    // The recording is not emptied in this test, so the count of four also needs the loading to
    // leave no calls behind.
    ASSERT_EQ(calls.size(), 4u) << rec::Dump(calls);
    EXPECT_EQ(calls[0].name, "prim_Rect");
    EXPECT_EQ(calls[0].num, (std::vector<double>{142, 270, 500, 180, 0x000000, 200, 0x10000}));
    EXPECT_EQ(calls[1].name, "prim_Rect");
    EXPECT_EQ(calls[1].num, (std::vector<double>{147, 275, 490, 170, 0xFFAA00, 160, 0}));
    EXPECT_EQ(calls[2].name, "text_DrawInRectEx");
    EXPECT_EQ(calls[2].num,
              (std::vector<double>{double(font), 152, 280, 480, 160, 1, 0, 200, 0xFFFFFF, 0}));
    EXPECT_EQ(calls[2].text, BriefingText);
    EXPECT_EQ(calls[3].name, "gui_Draw");
}

TEST_F(BriefingTest, StartClickShowsTheFiftyTwoGameWidgetsInOrder) {
    auto& g = Game();
    auto& t = TrenchGrid();
    auto& s = Shop();
    auto& k = Skills();
    kvx_widget* start = Briefing().StartButton;
    ASSERT_EQ(g.GamePhase, PhaseBriefing);
    ASSERT_TRUE(rec::Widget(start).visible);

    StartPlay();

    EXPECT_EQ(g.GamePhase, PhasePlaying);
    // The expected ids are built in the order in which the widgets must be shown, with the start
    // button in front because it is hidden first.
    std::vector<double> expected = {double(rec::WidgetId(start))};
    for (const auto& row : t.Trenches)
        for (const auto& cell : row) expected.push_back(rec::WidgetId(cell.Widget));
    for (kvx_widget* w : s.SoldierButton) expected.push_back(rec::WidgetId(w));
    for (kvx_widget* w : s.DerrickButton) expected.push_back(rec::WidgetId(w));
    for (kvx_widget* w : s.CartridgeButton) expected.push_back(rec::WidgetId(w));
    expected.push_back(rec::WidgetId(s.CrystalButton));
    for (kvx_widget* w : k.SkillButton) expected.push_back(rec::WidgetId(w));
    // The start button, 36 cells, 4 soldiers, 4 derricks, 3 cartridge buttons, the crystal and 4
    // skills make 53. The sum guards the list itself before it is compared with the calls.
    ASSERT_EQ(expected.size(), 53u);

    auto shown = rec::CallsNamed("gui_SetVisible");
    ASSERT_EQ(shown.size(), expected.size()) << rec::Dump(shown);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].num[0], 0);
        EXPECT_NE(shown[i].num[1], 0);
        EXPECT_EQ(shown[i].num[1], expected[i]);
        // The start button is hidden first, then each game widget shown.
        EXPECT_EQ(shown[i].num[2], i == 0 ? 0 : 1);
    }
    EXPECT_FALSE(rec::Widget(start).visible);
    // The sell button and the arrows depend on a selection, so the start of play must leave them
    // hidden.
    EXPECT_FALSE(rec::Widget(s.SellButton).visible);
    for (kvx_widget* arrow : k.MoveArrow) EXPECT_FALSE(rec::Widget(arrow).visible);
    for (double id : expected)
        if (id != rec::WidgetId(start)) {
            EXPECT_TRUE(rec::WidgetById(int(id)).visible) << id;
        }
}

// The button's event procedure also has to tell pointing from clicking; only a click may start the
// game.
TEST_F(BriefingTest, PointingAtTheStartButtonStartsNothing) {
    PointAt(Briefing().StartButton);
    EXPECT_EQ(Game().GamePhase, PhaseBriefing);
    EXPECT_TRUE(rec::Widget(Briefing().StartButton).visible);
    EXPECT_TRUE(rec::CallsNamed("gui_SetVisible").empty());
}

TEST_F(BriefingTest, GameWidgetsTakeNoClicksBeforeTheStart) {
    // Created hidden, they wait for the start button.
    auto& g = Game();
    // One widget of each sort is tried, and each has its own trace below: a selection, the
    // cartridge count and a skill flag.
    Click(panel::Cell(0, 0).Widget);
    Click(Shop().CartridgeButton[0]);
    Click(Skills().SkillButton[0]);
    EXPECT_EQ(g.SelectionKind, SelectNone);
    EXPECT_EQ(g.Cartridges, 600);
    EXPECT_FALSE(g.SkillAimedFire);
}

}  // namespace
