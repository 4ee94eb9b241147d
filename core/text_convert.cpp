// text_convert.cpp: numbers as the texts shown on screen.
#include "core/text_convert.h"

#include <cmath>

std::string IntToText(int32_t value) { return std::to_string(value); }

std::string FloatToText(float value) {
    // std::lround rounds halves away from zero, as the panel's figures need.
    return std::to_string(std::lround(value));
}

std::string BoolToText(bool value) { return value ? "TRUE" : "FALSE"; }
