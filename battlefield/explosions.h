// explosions.h: the short animations left where tanks were removed.
#pragma once

#include <cstdint>
#include <vector>

#include "korvex.h"

struct Explosion {
    float X = 0;
    float Y = 0;
    uint8_t Frame = 1;  // 1..6; 7 means finished
};

struct ExplosionState {
    std::vector<Explosion> Explosions;  // creation order
    int32_t ExplosionCount = 0;         // always Explosions.size()
    kvx_texture* Texture = nullptr;     // entry 31, 48 x 48 frames
};

ExplosionState& ExplosionField();

void LoadExplosionTexture();
void AddExplosion(float x, float y);
void StepExplosions();
void DrawExplosions();
