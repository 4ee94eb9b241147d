// price_list.h: what each item of the command panel costs and what each
// occupant is worth, defined once for the shop, the money refresh, the
// selection panel, the skills, the firing cycle and the prices the art
// generator writes on the buttons. Index 0 is grade 1.
#pragma once

#include <cstdint>

constexpr int Grades = 4;
constexpr int CartridgePackCount = 3;

constexpr int32_t SoldierPrice[Grades] = {100, 300, 500, 900};
constexpr int32_t DerrickPrice[Grades] = {200, 400, 600, 800};
constexpr int32_t CartridgePrice[CartridgePackCount] = {100, 200, 300};
constexpr int32_t SkillPrice = 200;
constexpr int32_t MoveCost = 5;

// A soldier's Damage by grade; the grade is read back from it.
constexpr int32_t SoldierDamage[Grades] = {1, 3, 5, 9};
// A derrick's income per cycle by grade; the grade is read back from it.
constexpr int32_t DerrickIncome[Grades] = {5, 10, 15, 20};

// A sale pays back half the purchase price.
constexpr int32_t Refund(int32_t price) { return price / 2; }
