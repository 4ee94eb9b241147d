// briefing.cpp: the briefing panel over the still battlefield, its start
// button, and the showing of the game widgets when play begins.
#include "panel/briefing.h"

#include "battlefield/trench_grid.h"
#include "core/asset_pack.h"
#include "core/engine/binding.h"
#include "core/game_state.h"
#include "panel/shop.h"
#include "panel/skills.h"

// Two paragraphs with an empty line between them, wrapped into the panel.
extern const char* const BriefingText =
    "Autumn 1917. For three years the armies have faced each other over the mud, and no attack "
    "has broken the deadlock. Now the enemy sends a new weapon against our lines: steel tanks "
    "that crush the wire, cross shell holes and roll on towards us. "
    "\n\n"
    "You command the last trench line. Post your riflemen, pump oil to pay for the war, keep "
    "the cartridges coming and hold fast";

BriefingState& Briefing() {
    static BriefingState s;
    return s;
}

void CreateBriefing() {
    auto& b = Briefing();
    b.StartButtonTexture = LoadPackFrames(39, 154, 42);
    // The only image widget of the game that starts visible.
    b.StartButton = eng::gui_AddImage(b.StartButtonTexture, 335, 400, 117, 33, 255, 1, 1,
                                      StartButtonEvent);
    b.BriefingTextRect = {152, 280, 480, 160};
}

void DrawBriefing() {
    auto& g = Game();
    auto& b = Briefing();
    eng::prim_Rect(142, 270, 500, 180, 0x000000, 200, KVX_RECT_FILL);
    eng::prim_Rect(147, 275, 490, 170, 0xFFAA00, 160, KVX_RECT_OUTLINE);
    eng::text_DrawInRectEx(g.MainFont, &b.BriefingTextRect, BriefingText, 1.0f, 0, 200, 0xFFFFFF,
                           KVX_TEXT_LEFT);
    // The widgets again, so the start button lies on the panel.
    eng::gui_Draw();
}

void StartButtonEvent(kvx_widget*, int32_t code) {
    auto& g = Game();
    auto& b = Briefing();
    if (code != KVX_EVENT_CLICK) return;
    // There is no way back to the briefing: the button is never shown again.
    eng::gui_SetVisible(nullptr, b.StartButton, 0);
    g.GamePhase = PhasePlaying;
    SetGameWidgetsVisible(true);
}

void SetGameWidgetsVisible(bool visible) {
    auto& t = TrenchGrid();
    auto& s = Shop();
    int32_t v = visible ? 1 : 0;
    for (auto& row : t.Trenches) {
        for (auto& cell : row) eng::gui_SetVisible(nullptr, cell.Widget, v);
    }
    // The sell button is left alone: only a selected unit shows it.
    for (kvx_widget* w : s.SoldierButton) eng::gui_SetVisible(nullptr, w, v);
    for (kvx_widget* w : s.DerrickButton) eng::gui_SetVisible(nullptr, w, v);
    for (kvx_widget* w : s.CartridgeButton) eng::gui_SetVisible(nullptr, w, v);
    eng::gui_SetVisible(nullptr, s.CrystalButton, v);
    SetSkillButtonsVisible(visible);
}
