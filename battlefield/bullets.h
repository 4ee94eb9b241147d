// bullets.h: the soldiers' bullets.
#pragma once

#include <cstdint>
#include <vector>

#include "korvex.h"

struct Bullet {
    float Damage = 0;
    float Speed = 0;     // pixels up per logic tick
    float X = 0;
    float Y = 0;
    float Drift = 0;     // sideways distance still to go, toward 0 in steps of 0.25
    uint8_t Frame = 0;   // 0 when fired, then 1..9
    int32_t Angle = 0;   // 0 straight, 10 drifting right, 350 drifting left
};

struct BulletState {
    std::vector<Bullet> Bullets;  // firing order
    int32_t BulletCount = 0;      // always Bullets.size()
    kvx_texture* Texture = nullptr;  // entry 8, 8 x 32 frames
};

BulletState& BulletField();

void LoadBulletTexture();
void AddBullet(int32_t x, int32_t y, float damage, float speed, float drift);
// Flies every bullet up by its speed and a drifting one a step sideways.
void MoveBullets();
// Deletes the bullets above the top of the screen; the others keep their order.
void PurgeBullets();
// Moves the bullets, purges, then lets each bullet in a tank hit the first tank
// in spawn order, as passes from the first bullet repeated until one hits
// nothing would.
void UpdateBullets();
void AdvanceBulletFrames();
void DrawBullets();
