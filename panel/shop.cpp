// shop.cpp: the soldier, derrick and cartridge buttons, the crystal item and the
// sell button; buying an occupant into the selected empty trench cell.
#include "panel/shop.h"

#include "battlefield/trench_grid.h"
#include "core/asset_pack.h"
#include "core/engine/binding.h"
#include "core/game_clock.h"
#include "core/game_state.h"
#include "core/money.h"
#include "core/price_list.h"
#include "core/random.h"
#include "panel/selection_panel.h"

ShopState& Shop() {
    static ShopState s;
    return s;
}

namespace {

// The shop's widgets in creation order: soldiers 1..4, derricks 1..4,
// cartridges 1..3, the crystal item, the sell button.
struct ShopItem {
    int32_t entry;        // pack entry of the texture
    int32_t frameHeight;  // frames are 48 wide
    float x, y, w, h;
    bool enabled;
    kvx_event_proc proc;
};

constexpr int ShopItemCount = 13;
constexpr int CrystalItem = 11;
constexpr int SellItem = 12;
static_assert(SellItem == ShopItemCount - 1, "the sell button is made last");

constexpr ShopItem ShopItems[ShopItemCount] = {
    {5, 64, 800, 30, 48, 64, true, SoldierButtonEvent},
    {6, 64, 855, 30, 48, 64, true, SoldierButtonEvent},
    {7, 64, 910, 30, 48, 64, true, SoldierButtonEvent},
    {29, 64, 965, 30, 48, 64, true, SoldierButtonEvent},
    {2, 64, 800, 130, 48, 64, true, DerrickButtonEvent},
    {3, 64, 855, 130, 48, 64, true, DerrickButtonEvent},
    {4, 64, 910, 130, 48, 64, true, DerrickButtonEvent},
    {28, 64, 965, 130, 48, 64, true, DerrickButtonEvent},
    {14, 64, 800, 230, 48, 64, true, CartridgeButtonEvent},
    {15, 64, 855, 230, 48, 64, true, CartridgeButtonEvent},
    {16, 64, 910, 230, 48, 64, true, CartridgeButtonEvent},
    // The crystal item is never available: disabled, and nothing to call.
    {38, 64, 965, 230, 48, 64, false, nullptr},
    {17, 25, 856, 464, 48, 25, true, SellButtonEvent},
};

constexpr int32_t ShopItemAlpha = 200;

// The handle variables of item i, in the order of ShopItems.
kvx_texture*& ItemTexture(ShopState& s, int i) {
    if (i < 4) return s.SoldierButtonTexture[i];
    if (i < 8) return s.DerrickButtonTexture[i - 4];
    if (i < 11) return s.CartridgeButtonTexture[i - 8];
    if (i == CrystalItem) return s.CrystalButtonTexture;
    return s.SellButtonTexture;
}

kvx_widget*& ItemWidget(ShopState& s, int i) {
    if (i < 4) return s.SoldierButton[i];
    if (i < 8) return s.DerrickButton[i - 4];
    if (i < 11) return s.CartridgeButton[i - 8];
    if (i == CrystalItem) return s.CrystalButton;
    return s.SellButton;
}

struct SoldierGrade {
    float damage;
    double baseSpeed;  // k * 0.1 is added to it at full precision
    int32_t price;
    int32_t infoTopic;
};

constexpr SoldierGrade SoldierGrades[Grades] = {
    {SoldierDamage[0], 1.66, SoldierPrice[0], 1},
    {SoldierDamage[1], 1.77, SoldierPrice[1], 2},
    {SoldierDamage[2], 1.88, SoldierPrice[2], 3},
    {SoldierDamage[3], 1.99, SoldierPrice[3], 4},
};

struct DerrickGrade {
    int cellTexture;  // index into the trench grid's derrick textures
    float income;
    int32_t price;
    int32_t infoTopic;
};

// A grade 4 derrick looks like a grade 3 one in its cell.
constexpr DerrickGrade DerrickGrades[Grades] = {
    {0, DerrickIncome[0], DerrickPrice[0], 5},
    {1, DerrickIncome[1], DerrickPrice[1], 6},
    {2, DerrickIncome[2], DerrickPrice[2], 7},
    {2, DerrickIncome[3], DerrickPrice[3], 8},
};

struct CartridgePack {
    int32_t cartridges;
    int32_t price;
    int32_t infoTopic;
};

constexpr CartridgePack CartridgePacks[CartridgePackCount] = {
    {10, CartridgePrice[0], 9},
    {21, CartridgePrice[1], 10},
    {32, CartridgePrice[2], 11},
};

constexpr float OccupantLife = 10;
constexpr int32_t OccupantAlpha = 255;

// Index of widget among count handles, -1 when none matches.
int ButtonIndex(kvx_widget* const* buttons, int count, kvx_widget* widget) {
    for (int i = 0; i < count; ++i) {
        if (buttons[i] == widget) return i;
    }
    return -1;
}

// The CycleTick at which a new occupant first acts: the tick before the
// current one, so that it acts once the cycle has come round; a purchase at
// tick 1 gives 1. At tick 0 the rule would give -1, the mark of an emptied cell that the cycle
// never reaches, and the unit would never fire or pay; it gets 150 instead,
// the tick before 0 in the cycle, and so acts like every other unit.
int32_t NewFirePhase(int32_t cycleTick) {
    if (cycleTick == 0) return CycleLength - 1;
    if (cycleTick == 1) return 1;
    return cycleTick - 1;
}

// Puts a new occupant into the cell: its picture at full alpha, its figures,
// its price paid and its turn in the firing cycle; then nothing is selected.
void PlaceOccupant(TrenchCell& cell, kvx_texture* picture, float damage, float speedOrIncome,
                   int32_t price) {
    auto& g = Game();
    eng::gui_SetTexture(nullptr, cell.Widget, picture);
    eng::gui_SetAlpha(nullptr, cell.Widget, OccupantAlpha);
    cell.Damage = damage;
    cell.Experience = 0;
    cell.Life = OccupantLife;
    cell.SpeedOrIncome = speedOrIncome;
    ChangeMoney(-price);
    cell.FirePhase = NewFirePhase(g.CycleTick);
    ClearSelection();
}

// A buying button's event: a click while an empty cell is selected buys into
// that cell, the pointer over the button shows its description.
template <class Buy>
void BuyingButtonEvent(int32_t code, int32_t infoTopic, Buy buy) {
    auto& g = Game();
    if (code == KVX_EVENT_CLICK && g.SelectionKind == SelectEmpty) {
        buy(TrenchGrid().Trenches[g.SelectedRow][g.SelectedColumn]);
    }
    if (code == KVX_EVENT_OVER) g.InfoTopic = infoTopic;
}

}  // namespace

void CreateShop() {
    auto& s = Shop();
    for (int i = 0; i < ShopItemCount; ++i) {
        ItemTexture(s, i) = LoadPackFrames(ShopItems[i].entry, 48, ShopItems[i].frameHeight);
    }
    // Hidden until play starts; the sell button only ever shows for a selected unit.
    for (int i = 0; i < ShopItemCount; ++i) {
        const ShopItem& item = ShopItems[i];
        ItemWidget(s, i) = eng::gui_AddImage(ItemTexture(s, i), item.x, item.y, item.w, item.h,
                                             ShopItemAlpha, 0, item.enabled ? 1 : 0, item.proc);
    }
}

void SoldierButtonEvent(kvx_widget* widget, int32_t code) {
    const int grade = ButtonIndex(Shop().SoldierButton, 4, widget);
    if (grade < 0) return;
    const SoldierGrade& sg = SoldierGrades[grade];
    BuyingButtonEvent(code, sg.infoTopic, [&](TrenchCell& cell) {
        // One draw from the shared generator: the speed's random part.
        const int32_t k = RandomBelow(10);
        PlaceOccupant(cell, TrenchGrid().SoldierCellTexture[grade], sg.damage,
                      static_cast<float>(k * 0.1 + sg.baseSpeed), sg.price);
    });
}

void DerrickButtonEvent(kvx_widget* widget, int32_t code) {
    const int grade = ButtonIndex(Shop().DerrickButton, 4, widget);
    if (grade < 0) return;
    const DerrickGrade& dg = DerrickGrades[grade];
    BuyingButtonEvent(code, dg.infoTopic, [&](TrenchCell& cell) {
        PlaceOccupant(cell, TrenchGrid().DerrickCellTexture[dg.cellTexture], 0, dg.income,
                      dg.price);
    });
}

void CartridgeButtonEvent(kvx_widget* widget, int32_t code) {
    auto& g = Game();
    auto& s = Shop();
    int pack = ButtonIndex(s.CartridgeButton, 3, widget);
    if (pack < 0) return;
    const CartridgePack& cp = CartridgePacks[pack];
    // Cartridges need no selection and leave it as it is.
    if (code == KVX_EVENT_CLICK) {
        g.Cartridges += cp.cartridges;
        ChangeMoney(-cp.price);
    }
    if (code == KVX_EVENT_OVER) g.InfoTopic = cp.infoTopic;
}
