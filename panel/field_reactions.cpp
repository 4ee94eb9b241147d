// field_reactions.cpp: the sell button and the move arrows follow the trench
// grid's selection.
#include "panel/field_reactions.h"

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "panel/shop.h"
#include "panel/skills.h"

void SelectionCleared() {
    // The first clearing comes while loading, before the shop has made the button.
    if (Shop().SellButton != nullptr) {
        eng::gui_SetVisible(nullptr, Shop().SellButton, 0);
    }
}

void SelectionClicked(bool picked, bool occupied) {
    if (picked) eng::gui_SetVisible(nullptr, Shop().SellButton, occupied ? 1 : 0);
    ShowMoveArrows(Game().SelectionKind == SelectSoldier);
}
