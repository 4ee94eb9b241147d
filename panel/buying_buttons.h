// buying_buttons.h: the buying buttons follow the money.
#pragma once

// Writes the enabled state of all fifteen buying buttons from Money and the
// skills bought, every button whether or not its state changes. The money
// listener: ChangeMoney calls it after every change.
void RefreshBuyingButtons();
