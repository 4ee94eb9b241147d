// frame.cpp: the drawing of one frame: the layering of the whole screen, the
// command panel's rows and section titles, the heads-up line and the end texts.
#include "shell/frame.h"

#include <string>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/scenery.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/text_convert.h"
#include "panel/briefing.h"
#include "panel/descriptions.h"
#include "panel/selection_panel.h"

namespace {

constexpr float PanelX = 784;
constexpr float PanelWidth = 240;
constexpr int ShopRowCount = 13;  // the last row runs past the bottom edge
constexpr float ShopRowHeight = 60;
constexpr float TitleBarHeight = 24;
constexpr float TitleX = 904;     // centre of the panel

constexpr uint32_t Black = 0x000000;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Yellow = 0xFFFF00;

// The heads-up line: a label and the game figure after it; FPS, the one figure
// the engine supplies, has no field.
struct HudText {
    float x;
    const char* label;
    int32_t GameState::*value;
};
constexpr HudText HudTexts[] = {
    {30, "Score: ", &GameState::Score},
    {150, "Money: ", &GameState::Money},
    {285, "Round: ", &GameState::Round},
    {375, "Lifes: ", &GameState::Lives},
    {470, "Patrons: ", &GameState::Cartridges},
    {610, "FPS: ", nullptr},
};
constexpr float HudTextY = 4;

// Six title bars, one every 100 pixels; the last one, at 500, has no title.
constexpr float TitleBarY[] = {0, 100, 200, 300, 400, 500};

struct SectionTitle {
    float y;
    const char* text;
};
constexpr SectionTitle SectionTitles[] = {
    {6, "UNITS"}, {106, "OIL TOWER"}, {206, "CARTRIDGE"}, {306, "SKILLS"}, {406, "INFORMATION"},
};

// A half-transparent black band across the top of the battlefield.
void DrawHeadsUpBar() { eng::prim_Rect(16, 0, 740, 24, Black, 200, KVX_RECT_FILL); }

void DrawHeadsUpTexts() {
    auto& g = Game();
    for (const auto& hud : HudTexts) {
        int32_t value = hud.value ? g.*hud.value : eng::engine_output(KVX_OUTPUT_FPS);
        std::string text = hud.label + IntToText(value);
        eng::text_DrawEx(g.MainFont, hud.x, HudTextY, 1.0f, 0, text.c_str(), 255, Yellow,
                         KVX_TEXT_LEFT);
    }
}

void DrawSectionTitles() {
    auto& g = Game();
    for (float y : TitleBarY) {
        eng::spr_sDraw(g.TitleBarTexture, PanelX, y, PanelWidth, TitleBarHeight, 0, 255,
                       KVX_SPR_BLEND);
    }
    for (const auto& title : SectionTitles) {
        eng::text_DrawEx(g.MainFont, TitleX, title.y, 1.0f, 0, title.text, 255, Black,
                         KVX_TEXT_CENTER);
    }
}

// Phases 1 and 2: the battlefield and the command panel, and on the briefing
// screen the briefing panel over them.
void DrawGamePicture() {
    auto& g = Game();
    eng::batch2d_Begin();
    DrawGround();
    DrawSelectionHighlight();
    DrawShopRows();
    eng::batch2d_End();
    // The widgets lie over the ground, the highlight and the panel rows, and
    // under everything that moves.
    eng::gui_Draw();
    eng::batch2d_Begin();
    DrawTanks();
    DrawLifeBars();
    DrawBullets();
    DrawExplosions();
    DrawDecorations();
    eng::batch2d_End();
    DrawHeadsUpBar();
    eng::batch2d_Begin();
    DrawHeadsUpTexts();
    if (g.SelectionKind == SelectSoldier) DrawSoldierPanel();
    else if (g.SelectionKind == SelectDerrick) DrawDerrickPanel();
    DrawSectionTitles();
    DrawDescription();
    eng::batch2d_End();
    if (g.GamePhase == PhaseBriefing) DrawBriefing();
}

void DrawEndText(const std::string& text) {
    auto& g = Game();
    eng::text_DrawEx(g.MainFont, 400, 300, 2.0f, 2.0f, text.c_str(), 255, White, KVX_TEXT_CENTER);
}

}  // namespace

void DrawShopRows() {
    auto& g = Game();
    for (int i = 0; i < ShopRowCount; ++i) {
        eng::spr_sDraw(g.ShopRowTexture, PanelX, float(i) * ShopRowHeight, PanelWidth,
                       ShopRowHeight, 0, 255, KVX_SPR_BLEND);
    }
}

void DrawFrame() {
    auto& g = Game();
    switch (g.GamePhase) {
    case PhaseBriefing:
    case PhasePlaying:
        DrawGamePicture();
        break;
    case PhaseGameOver:
        DrawEndText("GAME OVER");
        break;
    case PhaseVictory:
        DrawEndText("VICTORY > SCORE: " + IntToText(g.Score));
        break;
    default:
        break;
    }
}
