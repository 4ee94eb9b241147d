// wiring.cpp: the panel's procedures handed down to the layers below it.
#include "shell/wiring.h"

#include "battlefield/trench_grid.h"
#include "core/money.h"
#include "panel/buying_buttons.h"
#include "panel/field_reactions.h"

void ConnectSubsystems() {
    SetMoneyListener(RefreshBuyingButtons);
    SetSelectionListener({SelectionCleared, SelectionClicked});
}
