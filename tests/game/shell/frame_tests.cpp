// The drawing of a frame: the layering of the whole screen in each phase, the
// command panel's rows and titles, the heads-up line and the end texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/scenery.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/game_state.h"
#include "game_fixture.h"
#include "panel/briefing.h"
#include "panel/descriptions.h"
#include "panel/selection_panel.h"
#include "shell/frame.h"

namespace {

constexpr int FontId = 1;  // the one font made since the engine's reset

// What a draw procedure of another module records, as text.
std::string Layer(void (*draw)()) {
    // Clearing first limits the dump to this one draw, but it also discards whatever was logged
    // before. Expected frames are built from the layers' own output, so these tests check the
    // order and presence of layers, not what is inside them.
    rec::ClearCalls();
    draw();
    return rec::Dump(rec::Calls());
}

std::string Frame() {
    rec::ClearCalls();
    DrawFrame();
    return rec::Dump(rec::Calls());
}

// Nine significant digits keep large whole numbers intact: the colour 0xFFFFFF comes out as
// 16777215, where plain %g would round it to 1.67772e+07 and no longer match the log.
std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Textures appear in the log by id, so the pointer is translated first. The closing values are
// fixed because the sprites expected through this helper share them.
std::string Sprite(kvx_texture* texture, float x, float y, float w, float h) {
    return "spr_sDraw " + Num(rec::TextureId(texture)) + " " + Num(x) + " " + Num(y) + " " +
           Num(w) + " " + Num(h) + " 0 255 1048576\n";
}

std::string Text(float x, float y, float scale, float step, uint32_t colour, uint32_t flags,
                 const std::string& text) {
    return "text_DrawEx " + Num(FontId) + " " + Num(x) + " " + Num(y) + " " + Num(scale) + " " +
           Num(step) + " 255 " + Num(colour) + " " + Num(flags) + " \"" + text + "\"\n";
}

// Thirteen rows of 60 pixels run from y = 0 down to 780 without gaps, the last one starting at
// 720.
std::string ShopRows() {
    std::string rows;
    for (int i = 0; i < 13; ++i) rows += Sprite(Game().ShopRowTexture, 784, float(i * 60), 240, 60);
    return rows;
}

// The values come in as text, so a test states exactly what the player should read, minus signs
// included. The batch opened here is not closed here: GamePicture adds the matching batch2d_End
// after the description. The engine_output call has its fixed place between the cartridges and the
// frame rate.
std::string HeadsUpLine(const std::string& score, const std::string& money,
                        const std::string& round, const std::string& lives,
                        const std::string& cartridges, const std::string& fps) {
    const uint32_t yellow = 0xFFFF00;
    return "prim_Rect 16 0 740 24 0 200 65536\n"
           "batch2d_Begin\n" +
           Text(30, 4, 1, 0, yellow, 0, "Score: " + score) +
           Text(150, 4, 1, 0, yellow, 0, "Money: " + money) +
           Text(285, 4, 1, 0, yellow, 0, "Round: " + round) +
           Text(375, 4, 1, 0, yellow, 0, "Lifes: " + lives) +
           Text(470, 4, 1, 0, yellow, 0, "Patrons: " + cartridges) + "engine_output 700\n" +
           Text(610, 4, 1, 0, yellow, 0, "FPS: " + fps);
}

// All bars are drawn before the first title. There are six bars but five titles, so the bar at y =
// 500 stays blank. Each title starts 6 pixels below the top of its bar, at x = 904, the middle of
// a bar running from 784 to 1024.
std::string SectionTitles() {
    std::string titles;
    for (float y : {0, 100, 200, 300, 400, 500})
        titles += Sprite(Game().TitleBarTexture, 784, y, 240, 24);
    titles += Text(904, 6, 1, 0, 0x000000, 2, "UNITS");
    titles += Text(904, 106, 1, 0, 0x000000, 2, "OIL TOWER");
    titles += Text(904, 206, 1, 0, 0x000000, 2, "CARTRIDGE");
    titles += Text(904, 306, 1, 0, 0x000000, 2, "SKILLS");
    titles += Text(904, 406, 1, 0, 0x000000, 2, "INFORMATION");
    return titles;
}

class FrameTest : public GameTest {
protected:
    // The base set-up comes first because LoadGame needs the engine bound. The frame rate is fixed
    // at 57 so that the FPS text can be predicted.
    void SetUp() override {
        GameTest::SetUp();
        LoadGame();
        rec::SetFramesPerSecond(57);
    }

    // Something on every layer: a soldier and a derrick in their cells, a
    // tank, a bullet and an explosion.
    static void FillTheBattlefield() {
        // The soldier and derrick are written straight into the grid, at the cells that Select
        // points to; moving one means changing the other. Cell {0, 0} is left untouched for the
        // empty selection.
        auto& t = TrenchGrid();
        TrenchCell& soldier = t.Trenches[2][3];
        soldier.Life = 10;
        soldier.SpeedOrIncome = 2.5f;
        soldier.Damage = 3;
        TrenchCell& derrick = t.Trenches[1][7];
        derrick.Life = 6;
        derrick.SpeedOrIncome = 10;
        auto& tanks = TankField();
        Tank tank;
        tank.Life = 11;
        tank.Lane = 5;
        tank.X = 336;
        tank.Y = 200;
        tanks.Tanks.push_back(tank);
        // The tank was pushed into the list directly, so the count has to be brought into line by
        // hand.
        tanks.TankCount = 1;
        AddBullet(120, 400, 1, 2, 0);
        AddExplosion(50, 60);
    }

    // The kind doubles as the index into the table, so it must stay below 4. Row and column are
    // set along with it, since a panel or highlight drawn for a kind needs a cell that fits.
    static void Select(uint8_t kind) {
        auto& g = Game();
        static const CellPosition cellOfKind[] = {{-1, -1}, {0, 0}, {2, 3}, {1, 7}};
        g.SelectionKind = kind;
        g.SelectedRow = cellOfKind[kind].Row;
        g.SelectedColumn = cellOfKind[kind].Column;
    }

    // The frame of phases 1 and 2, put together from the layers in their order.
    static std::string GamePicture(const std::string& headsUp) {
        // Reads the current selection and phase, so both must be set before the call.
        auto& g = Game();
        std::string panel = g.SelectionKind == SelectSoldier   ? Layer(DrawSoldierPanel)
                            : g.SelectionKind == SelectDerrick ? Layer(DrawDerrickPanel)
                                                               : "";
        // The layers may be evaluated in any order within this expression, which does no harm:
        // each Layer call clears the log and returns its own string. The scene falls into three
        // batches, with gui_Draw between the first two; the third is opened inside the heads-up
        // text and closed after the description.
        std::string frame = "batch2d_Begin\n" + Layer(DrawGround) + Layer(DrawSelectionHighlight) +
                            ShopRows() +
                            "batch2d_End\n"
                            "gui_Draw\n"
                            "batch2d_Begin\n" +
                            Layer(DrawTanks) + Layer(DrawLifeBars) + Layer(DrawBullets) +
                            Layer(DrawExplosions) + Layer(DrawDecorations) + "batch2d_End\n" +
                            headsUp + panel + SectionTitles() + Layer(DrawDescription) +
                            "batch2d_End\n";
        if (g.GamePhase == PhaseBriefing) frame += Layer(DrawBriefing);
        return frame;
    }
};

TEST_F(FrameTest, TheBriefingScreenShowsTheGameAtItsStartValuesUnderTheBriefing) {
    std::string frame = Frame();
    EXPECT_EQ(frame, GamePicture(HeadsUpLine("0", "1000", "1", "10", "600", "57")));
    EXPECT_NE(frame.find("\"Money: 1000\""), std::string::npos);
    // The briefing panel is drawn last, over everything.
    std::string briefing = Layer(DrawBriefing);
    // An empty briefing would make the comparison below succeed without proving anything.
    ASSERT_FALSE(briefing.empty());
    EXPECT_EQ(frame.substr(frame.size() - briefing.size()), briefing);
}

TEST_F(FrameTest, EveryLayerInItsPlaceForEachSelection) {
    FillTheBattlefield();
    auto& g = Game();
    g.Score = 12;
    // Negative and zero values must be shown as they are, not clamped: money reads -5 and lives
    // -1.
    g.Money = -5;
    g.Round = 3;
    g.Lives = -1;
    g.Cartridges = 0;
    g.InfoTopic = 2;
    for (int32_t phase : {PhaseBriefing, PhasePlaying}) {
        for (uint8_t kind : {SelectNone, SelectEmpty, SelectSoldier, SelectDerrick}) {
            SCOPED_TRACE("phase " + std::to_string(phase) + ", selection " + std::to_string(kind));
            g.GamePhase = phase;
            Select(kind);
            // Each layer of the battlefield draws something here, so their order
            // shows; the highlight marks only an empty cell and a derrick.
            for (auto draw : {DrawGround, DrawTanks, DrawLifeBars, DrawBullets, DrawExplosions,
                              DrawDecorations}) {
                EXPECT_FALSE(Layer(draw).empty());
            }
            EXPECT_EQ(Layer(DrawSelectionHighlight).empty(),
                      kind == SelectNone || kind == SelectSoldier);
            EXPECT_EQ(Frame(), GamePicture(HeadsUpLine("12", "-5", "3", "-1", "0", "57")));
        }
    }
}

TEST_F(FrameTest, OnlyTheSelectedOccupantsPanelIsDrawn) {
    FillTheBattlefield();
    Game().GamePhase = PhasePlaying;
    const std::string fps = "\"FPS: 57\"\n";
    const std::string firstTitleBar = Sprite(Game().TitleBarTexture, 784, 0, 240, 24);
    for (uint8_t kind : {SelectNone, SelectEmpty, SelectSoldier, SelectDerrick}) {
        SCOPED_TRACE("selection " + std::to_string(kind));
        Select(kind);
        std::string frame = Frame();
        // The stretch between the FPS line and the first title bar is where the panel belongs.
        // Cutting it out shows that nothing else is drawn there.
        size_t afterFps = frame.find(fps);
        ASSERT_NE(afterFps, std::string::npos);
        afterFps += fps.size();
        // The search starts after the FPS line, so the stretch cut out below cannot have a
        // negative length.
        size_t titleBar = frame.find(firstTitleBar, afterFps);
        ASSERT_NE(titleBar, std::string::npos);
        std::string between = frame.substr(afterFps, titleBar - afterFps);
        std::string panel = kind == SelectSoldier   ? Layer(DrawSoldierPanel)
                            : kind == SelectDerrick ? Layer(DrawDerrickPanel)
                                                    : "";
        EXPECT_EQ(between, panel);
        // Checked separately from the text, because two empty strings would also be equal: a
        // soldier or derrick must really produce a panel, while the two lower kinds must not.
        EXPECT_EQ(between.empty(), kind < SelectSoldier);
    }
}

TEST_F(FrameTest, PlayEndsWithTheDescriptionAndNoBriefing) {
    StartPlay();
    Game().InfoTopic = 1;
    std::string frame = Frame();
    std::string ending = Layer(DrawDescription) + "batch2d_End\n";
    // Guards the unsigned subtraction below, which would wrap around if the frame were shorter
    // than the expected ending.
    ASSERT_GT(frame.size(), ending.size());
    EXPECT_EQ(frame.substr(frame.size() - ending.size()), ending);
    // Makes sure the ending holds description text and is not just the closing batch2d_End.
    EXPECT_NE(ending.find("text_DrawInRectEx"), std::string::npos);
    EXPECT_EQ(frame.find("prim_Rect 142 270 500 180"), std::string::npos);
}

TEST_F(FrameTest, AfterTheEndOnlyTheEndTextIsDrawn) {
    // With a full battlefield, a frame of exactly one text call shows that the other layers are
    // skipped, batches included.
    FillTheBattlefield();
    Game().Score = 4321;
    Game().GamePhase = PhaseGameOver;
    EXPECT_EQ(Frame(), Text(400, 300, 2, 2, 0xFFFFFF, 2, "GAME OVER"));
    Game().GamePhase = PhaseVictory;
    EXPECT_EQ(Frame(), Text(400, 300, 2, 2, 0xFFFFFF, 2, "VICTORY > SCORE: 4321"));
}

TEST_F(FrameTest, DrawingChangesNoGameState) {
    FillTheBattlefield();
    Select(SelectSoldier);
    Game().GamePhase = PhasePlaying;
    // This must be a copy. A reference would follow the live state, as the one taken after drawing
    // does, and the comparisons could never fail.
    const GameState before = Game();
    const float tankY = TankField().Tanks[0].Y;
    const uint8_t bulletFrame = BulletField().Bullets[0].Frame;
    for (int i = 0; i < 3; ++i) DrawFrame();
    const GameState& after = Game();
    EXPECT_EQ(after.Score, before.Score);
    EXPECT_EQ(after.Money, before.Money);
    EXPECT_EQ(after.SelectionKind, before.SelectionKind);
    EXPECT_EQ(after.TrenchFrame, before.TrenchFrame);
    EXPECT_EQ(TankField().Tanks[0].Y, tankY);
    EXPECT_EQ(BulletField().Bullets[0].Frame, bulletFrame);
    // The single explosion added must still be there: drawing it three times does not use it up.
    EXPECT_EQ(ExplosionField().ExplosionCount, 1);
}

}  // namespace
