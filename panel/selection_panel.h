// selection_panel.h: the panel of the selected soldier or derrick, selling, and the cells' life bars.
#pragma once

#include <cstdint>

#include "korvex.h"

void DrawSoldierPanel();
void DrawDerrickPanel();
void SellButtonEvent(kvx_widget* widget, int32_t code);
void DrawLifeBars();
