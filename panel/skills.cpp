// skills.cpp: the four skill buttons, and the arrows that move a selected
// soldier into a free neighbouring trench cell once trench move is bought.
#include "panel/skills.h"

#include <cmath>

#include "battlefield/trench_grid.h"
#include "core/asset_pack.h"
#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/money.h"
#include "core/price_list.h"

SkillState& Skills() {
    static SkillState s;
    return s;
}

namespace {

constexpr int32_t WidgetAlpha = 200;

// The arrows, in the order up, down, left, right (MoveDirection). A 16 x 16
// arrow sits on the edge of the selected cell facing its neighbour, at dx, dy
// from the cell's top left corner.
struct ArrowRow {
    int32_t entry;
    int rowStep, columnStep;
    int32_t dx, dy;
};

constexpr ArrowRow Arrows[4] = {
    {35, -1, 0, 16, -10},
    {34, 1, 0, 16, 44},
    {36, 0, -1, -12, 16},
    {37, 0, 1, 44, 16},
};

// The pack holds the arrows as down, up, left, right.
constexpr MoveDirection ArrowLoadOrder[4] = {MoveDown, MoveUp, MoveLeft, MoveRight};

struct SkillButtonRow {
    int32_t entry;
    float x, y;
    int32_t infoTopic;
    kvx_event_proc proc;
};

constexpr SkillButtonRow SkillButtons[4] = {
    {40, 800, 330, 13, AimedFireButtonEvent},
    {42, 855, 330, 14, CoverFireButtonEvent},
    {41, 910, 330, 15, TrenchMoveButtonEvent},
    {30, 965, 330, 16, VeteransButtonEvent},
};

void SkillButtonEvent(int index, int32_t code) {
    auto& g = Game();
    auto& s = Skills();
    if (code == KVX_EVENT_CLICK && g.Money >= SkillPrice && !SkillFlag(index)) {
        // The refresh runs while the skill is still unbought and may enable its
        // own button; the disable that follows keeps it off for good.
        ChangeMoney(-SkillPrice);
        SkillFlag(index) = true;
        eng::gui_SetEnable(nullptr, s.SkillButton[index], 0);
    }
    if (code == KVX_EVENT_OVER) g.InfoTopic = SkillButtons[index].infoTopic;
}

bool InGrid(int row, int column) {
    return row >= 0 && row < TrenchRows && column >= 0 && column < TrenchColumns;
}

void HideArrows() {
    auto& s = Skills();
    for (kvx_widget* arrow : s.MoveArrow) eng::gui_SetVisible(nullptr, arrow, 0);
}

// The trench cell texture of a soldier by its Damage; null for any other value.
kvx_texture* SoldierTexture(float damage) {
    auto& t = TrenchGrid();
    long rounded = std::lround(damage);
    for (int grade = 0; grade < Grades; ++grade) {
        if (SoldierDamage[grade] == rounded) return t.SoldierCellTexture[grade];
    }
    return nullptr;
}

}  // namespace

bool& SkillFlag(int index) {
    auto& g = Game();
    switch (index) {
        case 0: return g.SkillAimedFire;
        case 1: return g.SkillCoverFire;
        case 2: return g.SkillTrenchMove;
        default: return g.SkillVeterans;
    }
}

void CreateSkillWidgets() {
    auto& s = Skills();
    for (MoveDirection d : ArrowLoadOrder) {
        s.MoveArrowTexture[d] = LoadPackFrames(Arrows[d].entry, 16, 16);
    }
    // ShowMoveArrows places them; until then they wait hidden at the origin.
    for (int d = 0; d < 4; ++d) {
        s.MoveArrow[d] = eng::gui_AddImage(s.MoveArrowTexture[d], 0, 0, 16, 16, WidgetAlpha, 0, 1,
                                           MoveArrowEvent);
    }
    for (int i = 0; i < 4; ++i) {
        s.SkillButtonTexture[i] = LoadPackFrames(SkillButtons[i].entry, 48, 64);
    }
    for (int i = 0; i < 4; ++i) {
        const SkillButtonRow& b = SkillButtons[i];
        s.SkillButton[i] = eng::gui_AddImage(s.SkillButtonTexture[i], b.x, b.y, 48, 64,
                                             WidgetAlpha, 0, 1, b.proc);
    }
}

void SetSkillButtonsVisible(bool visible) {
    auto& s = Skills();
    for (kvx_widget* button : s.SkillButton) eng::gui_SetVisible(nullptr, button, visible ? 1 : 0);
}

void AimedFireButtonEvent(kvx_widget*, int32_t code) { SkillButtonEvent(0, code); }
void CoverFireButtonEvent(kvx_widget*, int32_t code) { SkillButtonEvent(1, code); }
void TrenchMoveButtonEvent(kvx_widget*, int32_t code) { SkillButtonEvent(2, code); }
void VeteransButtonEvent(kvx_widget*, int32_t code) { SkillButtonEvent(3, code); }

void ShowMoveArrows(bool show) {
    auto& g = Game();
    auto& s = Skills();
    auto& t = TrenchGrid();
    int r = g.SelectedRow;
    int c = g.SelectedColumn;
    if (!g.SkillTrenchMove || !show || !InGrid(r, c)) {
        HideArrows();
        return;
    }
    for (int d = 0; d < 4; ++d) {
        const ArrowRow& a = Arrows[d];
        int row = r + a.rowStep;
        int column = c + a.columnStep;
        // Only a free cell inside the grid can take the soldier.
        if (InGrid(row, column) && t.Trenches[row][column].SpeedOrIncome == 0) {
            eng::gui_SetVisible(nullptr, s.MoveArrow[d], 1);
            eng::gui_SetPosition(nullptr, s.MoveArrow[d], static_cast<float>(CellX(c) + a.dx),
                                 static_cast<float>(CellY(r) + a.dy), 16, 16);
        } else {
            eng::gui_SetVisible(nullptr, s.MoveArrow[d], 0);
        }
    }
}

void MoveArrowEvent(kvx_widget* widget, int32_t code) {
    auto& g = Game();
    auto& s = Skills();
    auto& t = TrenchGrid();
    if (code != KVX_EVENT_CLICK || !(g.Money > MoveCost) || !g.SkillTrenchMove) return;
    int d = 0;
    while (d < 4 && s.MoveArrow[d] != widget) ++d;
    if (d == 4) return;
    int r = g.SelectedRow;
    int c = g.SelectedColumn;
    // Tanks may have worn the selected soldier away while it stayed selected,
    // with its arrows still showing. A move would then copy an empty cell over
    // the target, show that empty trench at full alpha and charge for it; so
    // nothing moves and nothing is paid, and the vanished soldier's arrows go.
    if (!InGrid(r, c) || !(t.Trenches[r][c].SpeedOrIncome > 0) || t.Trenches[r][c].Damage == 0) {
        ShowMoveArrows(false);
        return;
    }
    int row = r + Arrows[d].rowStep;
    int column = c + Arrows[d].columnStep;
    if (!InGrid(row, column)) return;
    const TrenchCell& from = t.Trenches[r][c];
    TrenchCell& to = t.Trenches[row][column];
    // The target keeps its own widget; the soldier keeps its life, its turn in
    // the firing cycle and its experience.
    to.Life = from.Life;
    to.SpeedOrIncome = from.SpeedOrIncome;
    to.FirePhase = from.FirePhase;
    to.Damage = from.Damage;
    to.Experience = from.Experience;
    ChangeMoney(-MoveCost);
    if (kvx_texture* texture = SoldierTexture(to.Damage)) {
        eng::gui_SetTexture(nullptr, to.Widget, texture);
    }
    eng::gui_SetAlpha(nullptr, to.Widget, 255);
    ClearCell(r, c);
    ClearSelection();
    ShowMoveArrows(false);
}
