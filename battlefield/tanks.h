// tanks.h: the enemy tanks, their lanes, and the strict point-in-rectangle test.
#pragma once

#include <cstdint>
#include <vector>

#include "battlefield/trench_grid.h"
#include "korvex.h"

// One lane down each trench column.
constexpr int LaneCount = TrenchColumns;

struct Tank {
    float Life = 0;         // Round + 10 at spawn; destroyed below 1
    float Speed = 0;        // pixels down per logic tick
    uint8_t Lane = 0;       // 0..11
    float X = 0;            // CellX(Lane): the lane's left edge
    float Y = 0;            // -48 at spawn
    int32_t Frame = 1;      // body animation 1..4
    int32_t FrameTicks = 0; // 0..15
};

struct LaneInfo {
    bool Occupied = false;
    float TopY = 800;       // smallest Y of the lane's tanks; 800 when empty
};

struct TankState {
    std::vector<Tank> Tanks;    // spawn order
    int32_t TankCount = 0;      // always Tanks.size()
    LaneInfo Lanes[LaneCount];  // each starts unoccupied at 800 (no "= {}": GCC 12 then rejects "TankField() = {}")
    int32_t LastLane = 0;
    kvx_texture* BodyTexture = nullptr;   // entry 21, 48 x 48 frames
    kvx_texture* TrailTexture = nullptr;  // entry 18, whole
};

TankState& TankField();

// True exactly when left < x < left + width and top < y < top + height.
bool PointInRect(float x, float y, float left, float top, float width, float height);

void LoadTankTextures();
uint8_t ChooseLane();
void SpawnTank();
// Rolls every tank down by its speed and turns its body animation on.
void MoveTanks();
// Moves the tanks, then takes out the escaped and destroyed ones and lets the
// others wear the cells under them, as passes from the first tank repeated
// until one removes nothing would.
void UpdateTanks();
void RebuildLanes();
void DrawTanks();
