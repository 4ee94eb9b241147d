// shop.h: the soldier, derrick and cartridge buttons, the crystal item and the sell button.
#pragma once

#include <cstdint>

#include "korvex.h"

struct ShopState {
    kvx_widget* SoldierButton[4] = {};    // grades 1..4
    kvx_widget* DerrickButton[4] = {};    // grades 1..4
    kvx_widget* CartridgeButton[3] = {};  // 10, 21, 32 cartridges
    kvx_widget* CrystalButton = nullptr;  // never enabled
    kvx_widget* SellButton = nullptr;
    kvx_texture* SoldierButtonTexture[4] = {};
    kvx_texture* DerrickButtonTexture[4] = {};
    kvx_texture* CartridgeButtonTexture[3] = {};
    kvx_texture* CrystalButtonTexture = nullptr;
    kvx_texture* SellButtonTexture = nullptr;
};

ShopState& Shop();

void CreateShop();
void SoldierButtonEvent(kvx_widget* widget, int32_t code);
void DerrickButtonEvent(kvx_widget* widget, int32_t code);
void CartridgeButtonEvent(kvx_widget* widget, int32_t code);
