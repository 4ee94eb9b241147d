// bullets.cpp: the soldiers' bullets: flying up (and sideways while drifting),
// hitting tanks, leaving the top of the screen, and their drawing.
#include "bullets.h"

#include "asset_pack.h"
#include "binding.h"
#include "game_state.h"
#include "tanks.h"

namespace {

constexpr float DriftStep = 0.25f;
constexpr int32_t AngleRight = 10;
constexpr int32_t AngleLeft = 350;
constexpr float PurgeY = -16;  // above this a bullet has left the screen
constexpr float TankSize = 48;
constexpr uint8_t LastFrame = 9;

// Deletes the first bullet above the top of the screen; false when there is none.
bool PurgePass() {
    auto& b = BulletField();
    for (int32_t i = 0; i < b.BulletCount; ++i) {
        if (b.Bullets[i].Y < PurgeY) {
            DeleteBullet(i);
            return true;
        }
    }
    return false;
}

}  // namespace

BulletState& BulletField() {
    static BulletState s;
    return s;
}

void LoadBulletTexture() {
    auto& b = BulletField();
    b.Texture = LoadPackTexture(8);
    eng::tex_SetFrameSize(&b.Texture, 8, 32);
}

void AddBullet(int32_t x, int32_t y, float damage, float speed, float drift) {
    auto& g = Game();
    auto& b = BulletField();
    Bullet bullet;
    bullet.Damage = damage;
    bullet.Speed = speed;
    bullet.X = static_cast<float>(x);
    bullet.Y = static_cast<float>(y);
    bullet.Drift = drift;
    bullet.Frame = 0;
    bullet.Angle = 0;
    b.Bullets.push_back(bullet);
    // Every shot scores, hit or miss.
    g.Score += 1;
    b.BulletCount = static_cast<int32_t>(b.Bullets.size());
}

void DeleteBullet(int32_t index) {
    auto& b = BulletField();
    b.Bullets.erase(b.Bullets.begin() + index);
    b.BulletCount = static_cast<int32_t>(b.Bullets.size());
}

void PurgeBullets() {
    while (PurgePass()) {
    }
}

bool BulletHitPass() {
    auto& b = BulletField();
    auto& t = TankField();
    for (int32_t i = 0; i < b.BulletCount; ++i) {
        const Bullet& bullet = b.Bullets[i];
        // The first tank in spawn order takes the hit; tanks are removed later
        // in the tick, so one below 1 life still soaks up bullets until then.
        for (Tank& tank : t.Tanks) {
            if (PointInRect(bullet.X, bullet.Y, tank.X, tank.Y, TankSize, TankSize)) {
                tank.Life = tank.Life - bullet.Damage;
                DeleteBullet(i);
                return true;
            }
        }
    }
    return false;
}

void UpdateBullets() {
    auto& b = BulletField();
    for (Bullet& bullet : b.Bullets) {
        bullet.Y -= bullet.Speed;
        // The angle follows the drift as it stood before this tick's step.
        if (bullet.Drift == 0) {
            bullet.Angle = 0;
        } else if (bullet.Drift > 0) {
            bullet.X += DriftStep;
            bullet.Drift -= DriftStep;
            bullet.Angle = AngleRight;
        } else {
            bullet.X -= DriftStep;
            bullet.Drift += DriftStep;
            bullet.Angle = AngleLeft;
        }
    }
    PurgeBullets();
    // Each pass stops at the first hit; the next starts again from the first bullet.
    while (BulletHitPass()) {
    }
}

void AdvanceBulletFrames() {
    auto& b = BulletField();
    for (Bullet& bullet : b.Bullets) {
        bullet.Frame = bullet.Frame < LastFrame ? bullet.Frame + 1 : 1;
    }
}

void DrawBullets() {
    auto& b = BulletField();
    for (const Bullet& bullet : b.Bullets) {
        eng::spr_aDraw(b.Texture, bullet.X, bullet.Y, 8, 32, static_cast<float>(bullet.Angle),
                       bullet.Frame, 255, KVX_SPR_BLEND);
    }
}
