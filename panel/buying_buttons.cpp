// buying_buttons.cpp: the enabled state of the fifteen buying buttons, which
// follows every change of Money. The shop does not test the money itself: a
// button the player cannot afford is disabled, and a disabled widget gets no click.
#include "panel/buying_buttons.h"

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/price_list.h"
#include "panel/shop.h"
#include "panel/skills.h"

namespace {

enum class ButtonRow { Soldier, Derrick, Cartridge, Skill };

// Soldiers and derricks need strictly more than their price, so buying one
// always leaves at least 1; cartridges and skills need only the price itself.
enum class Need { MoreThanPrice, AtLeastPrice };

struct Availability {
    ButtonRow row;
    int index;  // button index within its row, from 0
    int32_t price;
    Need need;
};

// The order in which the buttons are written on every change.
constexpr Availability AvailabilityTable[] = {
    {ButtonRow::Soldier, 0, SoldierPrice[0], Need::MoreThanPrice},
    {ButtonRow::Soldier, 1, SoldierPrice[1], Need::MoreThanPrice},
    {ButtonRow::Soldier, 2, SoldierPrice[2], Need::MoreThanPrice},
    {ButtonRow::Soldier, 3, SoldierPrice[3], Need::MoreThanPrice},
    {ButtonRow::Derrick, 0, DerrickPrice[0], Need::MoreThanPrice},
    {ButtonRow::Derrick, 1, DerrickPrice[1], Need::MoreThanPrice},
    {ButtonRow::Derrick, 2, DerrickPrice[2], Need::MoreThanPrice},
    {ButtonRow::Derrick, 3, DerrickPrice[3], Need::MoreThanPrice},
    {ButtonRow::Cartridge, 0, CartridgePrice[0], Need::AtLeastPrice},
    {ButtonRow::Cartridge, 1, CartridgePrice[1], Need::AtLeastPrice},
    {ButtonRow::Cartridge, 2, CartridgePrice[2], Need::AtLeastPrice},
    {ButtonRow::Skill, 2, SkillPrice, Need::AtLeastPrice},  // trench move
    {ButtonRow::Skill, 1, SkillPrice, Need::AtLeastPrice},  // cover fire
    {ButtonRow::Skill, 0, SkillPrice, Need::AtLeastPrice},  // aimed fire
    {ButtonRow::Skill, 3, SkillPrice, Need::AtLeastPrice},  // veterans
};

kvx_widget* ButtonWidget(const Availability& a) {
    auto& s = Shop();
    auto& k = Skills();
    switch (a.row) {
        case ButtonRow::Soldier: return s.SoldierButton[a.index];
        case ButtonRow::Derrick: return s.DerrickButton[a.index];
        case ButtonRow::Cartridge: return s.CartridgeButton[a.index];
        case ButtonRow::Skill: return k.SkillButton[a.index];
    }
    return nullptr;
}

bool Enabled(const Availability& a, int32_t money) {
    bool affordable = a.need == Need::MoreThanPrice ? money > a.price : money >= a.price;
    // A bought skill's button stays disabled whatever the money.
    if (a.row == ButtonRow::Skill) return affordable && !SkillFlag(a.index);
    return affordable;
}

}  // namespace

void RefreshBuyingButtons() {
    auto& g = Game();
    // Every button is written on every call, whether or not its state changes.
    for (const auto& a : AvailabilityTable) {
        eng::gui_SetEnable(nullptr, ButtonWidget(a), Enabled(a, g.Money) ? 1 : 0);
    }
}
