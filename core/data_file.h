// data_file.h: why a data file gave the game nothing.
#pragma once

#include <string>

// Called once the engine has read a data file as empty: looks at the file
// itself and says why, in words for the error box: "the file is missing",
// "the file is empty", "it is a folder, not a file", "the file cannot be
// opened: Permission denied", its size when it is past the engine's limit, or
// what failed in reading it.
std::string DataFileProblem(const char* path);
