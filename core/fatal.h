// fatal.h: the game's one way to stop on bad input.
#pragma once

// Shows the text in a message box (where a display exists), writes it to
// standard error, and ends the program with status 1.
[[noreturn]] void FatalError(const char* text);
