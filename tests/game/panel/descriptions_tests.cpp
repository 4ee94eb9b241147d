// descriptions_tests.cpp: the description of the button last pointed at, and
// the sound switch.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "game_fixture.h"
#include "panel/descriptions.h"
#include "panel/music.h"
#include "panel/shop.h"
#include "panel/skills.h"
#include "panel_setup.h"
#include "recording.h"

namespace {

// Checks which description is drawn for the button last pointed at, and that the sound switch
// turns the music off and on. Pointing stores a topic number in the game state, and
// DrawDescription turns that number into text each time it draws. The topic outlives the pointer
// and is still updated while a selected soldier or derrick keeps the text from being drawn. Drawn
// returns one string per call, so an empty list means that nothing was drawn, while a list with
// one empty string means that a call was made with no text.
class DescriptionTest : public PlayingGameTest {
protected:

    // The texts DrawDescription draws, with every call's other arguments checked.
    static std::vector<std::string> Drawn() {
        rec::ClearCalls();
        DrawDescription();
        std::vector<std::string> texts;
        const double font = rec::FontId(Game().MainFont);
        for (const auto& call : rec::Calls()) {
            EXPECT_EQ(call.name, "text_DrawInRectEx");
            EXPECT_EQ(call.num,
                      (std::vector<double>{font, 794, 430, 220, 160, 1, 0, 200, 0x000000, 0}));
            texts.push_back(call.text);
        }
        return texts;
    }
};

struct TopicCase {
    const char* name;
    // A function and not a widget, because the cases are built when the tests are registered,
    // before a set-up has created the buttons. Lambdas without captures convert to it.
    kvx_widget* (*button)();
    int32_t topic;
    const char* text;
};

// The test library finds this by the argument's type and prints the case's name instead of the raw
// bytes of the record.
void PrintTo(const TopicCase& c, std::ostream* os) { *os << c.name; }

// Takes the drawing helper and the loaded game from the fixture, and the case from the parameter
// interface.
class TopicTextTest : public DescriptionTest, public ::testing::WithParamInterface<TopicCase> {};

TEST_P(TopicTextTest, PointedButtonsTextIsShown) {
    const TopicCase& c = GetParam();
    // Pointing alone must set the topic; no click is made, so nothing is bought. The second check
    // then follows the topic through the drawing.
    PointAt(c.button());
    EXPECT_EQ(Game().InfoTopic, c.topic);
    EXPECT_EQ(Drawn(), std::vector<std::string>{c.text});
}

// Topics run from 1 to 16 over soldiers, derricks, cartridges and skills. Number 12, the crystal,
// is not in this list; its text is asked for by number in the next test. The last argument makes
// each case's name part of the test name, so the names must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Buttons, TopicTextTest,
    ::testing::Values(
        TopicCase{"Soldier1", [] { return Shop().SoldierButton[0]; }, 1,
                  "Ordinary infantryman, deals 10 damage, brave and bold."},
        TopicCase{"Soldier2", [] { return Shop().SoldierButton[1]; }, 2,
                  "Experienced infantryman, deals 30 damage, strong and agile."},
        TopicCase{"Soldier3", [] { return Shop().SoldierButton[2]; }, 3,
                  "Captain, this man of iron with steel balls. Deals 50 damage."},
        TopicCase{"Soldier4", [] { return Shop().SoldierButton[3]; }, 4,
                  "Brannox on the tank. Relentless and ruthless. Deals 90 damage."},
        TopicCase{"Derrick1", [] { return Shop().DerrickButton[0]; }, 5,
                  "Low oil derrick. Brings to five dollars. Depends on the euro. Free sale of "
                  "shares."},
        TopicCase{"Derrick2", [] { return Shop().DerrickButton[1]; }, 6,
                  "Average oil derrick. Brings to ten dollars. Depends on the euro. Free sale of "
                  "shares."},
        TopicCase{"Derrick3", [] { return Shop().DerrickButton[2]; }, 7,
                  "Good oil derrick. Brings to fifteen dollars. Depends on the euro. Free sale of "
                  "shares."},
        TopicCase{"Derrick4", [] { return Shop().DerrickButton[3]; }, 8,
                  "Cracking plant. Brings twenty dollars. Does not depend on the euro. Shares "
                  "owned by a Russian."},
        TopicCase{"Cartridges1", [] { return Shop().CartridgeButton[0]; }, 9,
                  "Buy good quality cartridges. But only 10 pieces."},
        TopicCase{"Cartridges2", [] { return Shop().CartridgeButton[1]; }, 10,
                  "Buy good quality cartridges. But only 21 pieces."},
        TopicCase{"Cartridges3", [] { return Shop().CartridgeButton[2]; }, 11,
                  "Buy good quality cartridges. But only 32 pieces."},
        TopicCase{"AimedFire", [] { return Skills().SkillButton[0]; }, 13,
                  "Allows business unit to save ammo and not shoot from the fear of non-stop. It "
                  "shoots only when it detects the tank."},
        TopicCase{"CoverFire", [] { return Skills().SkillButton[1]; }, 14,
                  "Allows business unit to help each other and shoot the next line. But if he "
                  "will go to the tank, then shoots her."},
        TopicCase{"TrenchMove", [] { return Skills().SkillButton[2]; }, 15,
                  "Allows units to cross into the free trenches. Allows you to control several "
                  "lines of a fighter."},
        TopicCase{"Veterans", [] { return Skills().SkillButton[3]; }, 16,
                  "Allows units to get combat experience. For each dead tank units on the line "
                  "this line get +1 damage."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DescriptionTextTest, CrystalTopicAndTheEmptyOnes) {
    EXPECT_STREQ(DescriptionText(12), "Requires a crystal. Unlimited number of rounds.");
    // Tries the values just outside the range, 0 and 17, and far ones on both sides. The result
    // must be an empty string and not null, which this comparison tells apart.
    for (int32_t topic : {0, -1, 17, 1000, INT32_MIN}) EXPECT_STREQ(DescriptionText(topic), "") << topic;
}

TEST_F(DescriptionTest, StartTopicDrawsTheEmptyText) {
    EXPECT_EQ(Game().InfoTopic, 0);
    // Even without a topic the drawing call is made, with an empty text.
    EXPECT_EQ(Drawn(), std::vector<std::string>{""});
}

TEST_F(DescriptionTest, TopicOutsideTheTableDrawsTheEmptyText) {
    Game().InfoTopic = 17;
    EXPECT_EQ(Drawn(), std::vector<std::string>{""});
}

TEST_F(DescriptionTest, SelectedUnitSuppressesTheTextUntilItIsUnselected) {
    auto& g = Game();
    panel::PutSoldier(0, 3, 1);
    panel::Select(0, 3);
    PointAt(Shop().SoldierButton[1]);
    // The topic changes although a soldier is selected. Only the drawing is held back, which is
    // why the text can return later without pointing again.
    EXPECT_EQ(g.InfoTopic, 2);
    EXPECT_TRUE(Drawn().empty());
    // The same cell again clears the selection: the text comes back.
    panel::Select(0, 3);
    EXPECT_EQ(Drawn(),
              std::vector<std::string>{"Experienced infantryman, deals 30 damage, strong and agile."});

    // A derrick holds the text back as a soldier does. The topic is still 2 from the earlier
    // pointing, since clicks on cells do not change it.
    panel::PutDerrick(1, 3, 5);
    panel::Select(1, 3);
    EXPECT_TRUE(Drawn().empty());
    // An empty cell selected leaves the area to the description.
    panel::Select(2, 3);
    EXPECT_EQ(Drawn().size(), 1u);
}

TEST_F(DescriptionTest, LastTopicStaysAfterThePointerLeaves) {
    auto& g = Game();
    PointAt(Shop().DerrickButton[2]);
    // The pointer leaves in two steps, first to a place without a button and then out of the
    // window. Each needs its own gui_Calc, which is what makes the engine look at the new
    // position.
    rec::SetPointer(400, 300);  // over the open battlefield
    eng::gui_Calc();
    rec::SetPointer(-1, -1);
    eng::gui_Calc();
    EXPECT_EQ(g.InfoTopic, 7);
    EXPECT_EQ(Drawn(), std::vector<std::string>{DescriptionText(7)});
}

TEST_F(DescriptionTest, SoundSwitchPausesThenResumes) {
    auto& g = Game();
    ASSERT_NE(g.SoundSwitch, nullptr);
    // The test relies on music playing at the start, as the first click has to pause it.
    ASSERT_TRUE(g.MusicOn);
    ASSERT_FALSE(MusicPaused());
    // The flag and the player's real state are both checked after each click, so that they cannot
    // drift apart.
    Click(g.SoundSwitch);
    EXPECT_FALSE(g.MusicOn);
    EXPECT_TRUE(MusicPaused());
    Click(g.SoundSwitch);
    EXPECT_TRUE(g.MusicOn);
    EXPECT_FALSE(MusicPaused());
}

TEST_F(DescriptionTest, PointingAtTheSoundSwitchChangesNothing) {
    auto& g = Game();
    // Sets topic 10 first, so the check below shows that the sound switch neither brings a topic
    // of its own nor clears the last one.
    PointAt(Shop().CartridgeButton[1]);
    PointAt(g.SoundSwitch);
    EXPECT_EQ(g.InfoTopic, 10);
    EXPECT_TRUE(g.MusicOn);
    EXPECT_FALSE(MusicPaused());
}

}  // namespace
