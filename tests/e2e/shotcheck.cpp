// shotcheck.cpp: checks screenshots of the game from the command line.
//
//   shotcheck briefing SHOT.png                       the briefing screen
//   shotcheck play BEFORE.png AFTER.png ROW COLUMN    play after buying into (ROW, COLUMN)
//   shotcheck fired BEFORE.png AFTER.png              the cartridge figure changed
//   shotcheck selection PLAY.png SELECTED.png CLEARED.png
//                                                     a soldier selected, then cleared
//   shotcheck gameover SHOT.png                       the end of a lost game
//   shotcheck paused PLAY.png PAUSED.png LATER.png RESUMED.png
//                                                     the pause: sign, still picture, gone
//   shotcheck explosion SHOT.png [LEAST]              prints the largest patch of fire;
//                                                     passes when it is at least LEAST (100)
//
// Prints one line per check; exit status 0 when every check passed, 1 when one
// failed, 2 on wrong arguments or an unreadable picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "png_image.h"
#include "screen_checks.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: shotcheck briefing SHOT.png\n"
                 "       shotcheck play BEFORE.png AFTER.png ROW COLUMN\n"
                 "       shotcheck fired BEFORE.png AFTER.png\n"
                 "       shotcheck selection PLAY.png SELECTED.png CLEARED.png\n"
                 "       shotcheck gameover SHOT.png\n"
                 "       shotcheck paused PLAY.png PAUSED.png LATER.png RESUMED.png\n"
                 "       shotcheck explosion SHOT.png [LEAST]\n");
    return 2;
}

bool Load(const char* path, shot::Image& image)
{
    std::string error;
    if (shot::ReadPng(path, image, error)) return true;
    std::fprintf(stderr, "shotcheck: %s\n", error.c_str());
    return false;
}

bool ParseIndex(const char* text, int limit, int& value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < 0 || v >= limit) return false;
    value = int(v);
    return true;
}

int Finish(const std::vector<shot::Check>& checks)
{
    std::fputs(shot::Report(checks).c_str(), stdout);
    return shot::AllPassed(checks) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    shot::Image before, after;
    if (command == "briefing" && argc == 3) {
        if (!Load(argv[2], before)) return 2;
        return Finish(shot::CheckBriefing(before));
    }
    if (command == "play" && argc == 6) {
        int row = 0, column = 0;
        if (!ParseIndex(argv[4], 3, row) || !ParseIndex(argv[5], 12, column)) return Usage();
        if (!Load(argv[2], before) || !Load(argv[3], after)) return 2;
        return Finish(shot::CheckPlay(before, after, row, column));
    }
    if (command == "fired" && argc == 4) {
        if (!Load(argv[2], before) || !Load(argv[3], after)) return 2;
        const bool fired = shot::CartridgesChanged(before, after);
        std::printf("%s cartridge figure %s\n", fired ? "ok  " : "FAIL",
                    fired ? "changed" : "unchanged");
        return fired ? 0 : 1;
    }
    if (command == "selection" && argc == 5) {
        shot::Image cleared;
        if (!Load(argv[2], before) || !Load(argv[3], after) || !Load(argv[4], cleared)) return 2;
        return Finish(shot::CheckSelection(before, after, cleared));
    }
    if (command == "gameover" && argc == 3) {
        if (!Load(argv[2], before)) return 2;
        return Finish(shot::CheckGameOver(before));
    }
    if (command == "paused" && argc == 6) {
        shot::Image later, resumed;
        if (!Load(argv[2], before) || !Load(argv[3], after) || !Load(argv[4], later) ||
            !Load(argv[5], resumed)) {
            return 2;
        }
        return Finish(shot::CheckPause(before, after, later, resumed));
    }
    if (command == "explosion" && (argc == 3 || argc == 4)) {
        int least = 100;
        if (argc == 4 && !ParseIndex(argv[3], 257, least)) return Usage();
        if (!Load(argv[2], before)) return 2;
        const int fire = shot::LargestFire(before);
        std::printf("%d\n", fire);
        return fire >= least ? 0 : 1;
    }
    return Usage();
}
