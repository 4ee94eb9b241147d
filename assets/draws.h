// draws.h: the drawing procedures of every picture in the pack. Each draws
// one frame into a cairo context whose origin is the frame's top-left corner
// and whose clip is the frame; the art table says which frame and with what
// parameter (a grade, a price, a direction).
#pragma once

#include <cairo.h>

namespace art {

// One frame to draw: its index from 0, how many the picture has, its size.
struct Frame {
    int Index;
    int Count;
    double W, H;
};

using DrawProc = void (*)(cairo_t* cr, const Frame& f, int param);

// Units and trench cells (draw_units.cpp).
void DrawEmptyCell(cairo_t* cr, const Frame& f, int param);   // 19
void DrawSoldierCell(cairo_t* cr, const Frame& f, int grade); // 23, 24, 25, 43
void DrawDerrickCell(cairo_t* cr, const Frame& f, int grade); // 11, 12, 13
void DrawTank(cairo_t* cr, const Frame& f, int param);        // 21
void DrawIcon(cairo_t* cr, double size);                      // the game icon

// Effects (draw_effects.cpp).
void DrawTankTrail(cairo_t* cr, const Frame& f, int param); // 18
void DrawExplosion(cairo_t* cr, const Frame& f, int param); // 31
void DrawBullet(cairo_t* cr, const Frame& f, int param);    // 8

// Scenery (draw_scenery.cpp).
void DrawGround(cairo_t* cr, const Frame& f, int param);      // 27
void DrawBorderStrip(cairo_t* cr, const Frame& f, int param); // 20
void DrawShrub(cairo_t* cr, const Frame& f, int param);       // 44
void DrawPennant(cairo_t* cr, const Frame& f, int param);     // 33

// Command panel pieces (draw_panel.cpp).
void DrawRowPlate(cairo_t* cr, const Frame& f, int param);         // 10
void DrawTitlePlate(cairo_t* cr, const Frame& f, int param);       // 22
void DrawCheckBox(cairo_t* cr, const Frame& f, int param);         // 26
void DrawMoveArrow(cairo_t* cr, const Frame& f, int direction);    // 34..37: 0 down, 1 up, 2 left, 3 right

// Buttons, three frames each: normal, pointer over, pressed (draw_buttons.cpp).
void DrawSoldierButton(cairo_t* cr, const Frame& f, int grade);    // 5, 6, 7, 29
void DrawDerrickButton(cairo_t* cr, const Frame& f, int grade);    // 2, 3, 4, 28
void DrawCartridgeButton(cairo_t* cr, const Frame& f, int size);   // 14, 15, 16: 1..3
void DrawCrystalButton(cairo_t* cr, const Frame& f, int param);    // 38
void DrawSkillButton(cairo_t* cr, const Frame& f, int skill);      // 40, 42, 41, 30: 0..3
void DrawSellButton(cairo_t* cr, const Frame& f, int param);       // 17
void DrawStartButton(cairo_t* cr, const Frame& f, int param);      // 39

// Figures placed at any point and scale (the trench cells, the tank and the icon use them).
// The soldier is centred on cx, cy facing up; the derrick stands with its
// foot at cx, groundY; the tank is centred on cx, cy with its gun pointing down.
void DrawSoldierFromAbove(cairo_t* cr, double cx, double cy, double scale, int grade);
void DrawDerrickTower(cairo_t* cr, double cx, double groundY, double scale, int grade);
void DrawTankBody(cairo_t* cr, double cx, double cy, double scale, int treadPhase);

} // namespace art
