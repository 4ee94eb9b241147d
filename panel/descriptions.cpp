// descriptions.cpp: the text of the button last pointed at, shown in the
// information area, and the sound switch.
#include "panel/descriptions.h"

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "panel/music.h"

namespace {

// By InfoTopic; topic 0 (the start value) shows nothing.
constexpr const char* DescriptionTexts[17] = {
    "",
    "Ordinary infantryman, deals 10 damage, brave and bold.",
    "Experienced infantryman, deals 30 damage, strong and agile.",
    "Captain, this man of iron with steel balls. Deals 50 damage.",
    "Brannox on the tank. Relentless and ruthless. Deals 90 damage.",
    "Low oil derrick. Brings to five dollars. Depends on the euro. Free sale of shares.",
    "Average oil derrick. Brings to ten dollars. Depends on the euro. Free sale of shares.",
    "Good oil derrick. Brings to fifteen dollars. Depends on the euro. Free sale of shares.",
    "Cracking plant. Brings twenty dollars. Does not depend on the euro. Shares owned by a "
    "Russian.",
    "Buy good quality cartridges. But only 10 pieces.",
    "Buy good quality cartridges. But only 21 pieces.",
    "Buy good quality cartridges. But only 32 pieces.",
    "Requires a crystal. Unlimited number of rounds.",
    "Allows business unit to save ammo and not shoot from the fear of non-stop. It shoots only "
    "when it detects the tank.",
    "Allows business unit to help each other and shoot the next line. But if he will go to the "
    "tank, then shoots her.",
    "Allows units to cross into the free trenches. Allows you to control several lines of a "
    "fighter.",
    "Allows units to get combat experience. For each dead tank units on the line this line get "
    "+1 damage.",
};

// The information area below the "INFORMATION" title.
kvx_rect& DescriptionRect() {
    // Static storage, so the rectangle starts out all zero and has no usable size until
    // DrawDescription has filled it in.
    static kvx_rect r;
    return r;
}

}  // namespace

const char* DescriptionText(int32_t topic) {
    // The limit 16 is the last index of the 17-entry table, so a new topic needs both a new text
    // and a higher limit here. Topic 9 gives the text for 10 cartridges; 17 or -1 gives the empty
    // text instead of reading outside the array.
    if (topic < 0 || topic > 16) return "";
    return DescriptionTexts[topic];
}

// InfoTopic is set by the buying and skill buttons when the pointer is over them, so the text
// stays after the pointer has moved off, until another button sets a new topic.
void DrawDescription() {
    auto& g = Game();
    kvx_rect& rect = DescriptionRect();
    rect = {794, 430, 220, 160};
    const char* text = DescriptionText(g.InfoTopic);
    // A selected soldier or derrick has the area for its own panel.
    if (g.SelectionKind != SelectNone && g.SelectionKind != SelectEmpty) return;
    // Reached with nothing selected or with an empty cell selected. The second case matters
    // because soldiers and derricks can be bought only while an empty cell is selected, which is
    // when their descriptions are needed.
    eng::text_DrawInRectEx(g.MainFont, &rect, text, 1.0f, 0, 200, 0x000000, KVX_TEXT_LEFT);
}

void SoundSwitchEvent(kvx_widget*, int32_t code) {
    auto& g = Game();
    // Widget handlers also receive other events, such as KVX_EVENT_OVER; without this test, merely
    // pointing at the switch would flip it.
    if (code != KVX_EVENT_CLICK) return;
    // Both branches set MusicOn and the player's paused state to opposite values, so the two agree
    // after each click: from MusicOn true, one click leaves MusicOn false and MusicPaused() true.
    if (g.MusicOn) {
        g.MusicOn = false;
        MusicPause();
    } else {
        g.MusicOn = true;
        MusicResume();
    }
}
