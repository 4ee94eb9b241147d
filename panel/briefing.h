// briefing.h: the briefing screen and the start of play.
#pragma once

#include <cstdint>

#include "korvex.h"

extern const char* const BriefingText;

struct BriefingState {
    kvx_widget* StartButton = nullptr;
    kvx_texture* StartButtonTexture = nullptr;  // entry 39, 154 x 42 frames
    kvx_rect BriefingTextRect = {0, 0, 0, 0};
};

BriefingState& Briefing();

void CreateBriefing();
void DrawBriefing();
void StartButtonEvent(kvx_widget* widget, int32_t code);
void SetGameWidgetsVisible(bool visible);
