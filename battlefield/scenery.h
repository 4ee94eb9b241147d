// scenery.h: the fixed picture of the battlefield.
#pragma once

#include "korvex.h"

struct SceneryState {
    kvx_texture* BorderTexture = nullptr;      // entry 20
    kvx_texture* TrenchSpriteTexture = nullptr; // entry 33, 14 x 24 frames
    kvx_texture* GroundTexture = nullptr;      // entry 27
    kvx_texture* DecorationTexture = nullptr;  // entry 44
};

SceneryState& Scenery();

void LoadSceneryTextures();
void DrawGround();
void DrawDecorations();
void AdvanceTrenchFrame();
