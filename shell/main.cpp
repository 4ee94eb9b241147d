// main.cpp: the program entry. The game reads no command line.
#include "core/engine/os.h"
#include "shell/startup.h"

int main() {
    // The data paths are relative, as a double-click on the game would see them.
    OsEnterExecutableFolder();
    OsStartLog();
    return RunGame("data/korvex.dll");
}
