// frame.h: the drawing of one frame and the heads-up line.
#pragma once

void DrawFrame();
void DrawShopRows();
