// text_convert.h: numbers as the texts shown on screen.
#pragma once

#include <cstdint>
#include <string>

// Plain decimal, a minus sign for negatives, no leading blanks or zeros.
std::string IntToText(int32_t value);
// Rounded to the nearest integer, halves away from zero, no decimals.
std::string FloatToText(float value);
// "TRUE" or "FALSE".
std::string BoolToText(bool value);
