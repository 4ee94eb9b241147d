// descriptions.h: the information area's button descriptions and the sound switch.
#pragma once

#include <cstdint>

#include "korvex.h"

// The description of a topic; the empty text for 0 and anything outside 0..16.
const char* DescriptionText(int32_t topic);
void DrawDescription();
void SoundSwitchEvent(kvx_widget* widget, int32_t code);
