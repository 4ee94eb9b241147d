// measure_options.cpp: the measurement tool's command line.
#include "measure_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Reads the command line from left to right into the caller's MeasureOptions and stops at the
// first bad argument with a message in error. Values read before the bad one stay written, and an
// option given twice keeps its last value.
const char* const MeasureUsage =
    "usage: valdrin-measure [--seconds N] [--renderer software|opengl]\n"
    "Runs the game on its briefing screen for N seconds (default 60) on the real\n"
    "engine with SDL's video driver from SDL_VIDEODRIVER, and reports the CPU share,\n"
    "frames per second, CPU per frame, the logic timer's real rate, start-up to the\n"
    "first frame, LoadResources' time and the peak memory.\n";

namespace {

bool ParseSeconds(const char* text, int& seconds) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The end pointer rejects empty text and anything after the digits, so 60 passes while 60s and
    // 1.5 do not; errno catches a number too large for a long. The output changes only on success.
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > MaxMeasureSeconds) {
        return false;
    }
    seconds = static_cast<int>(value);
    return true;
}

}  // namespace

bool ParseMeasureOptions(int argc, const char* const* argv, MeasureOptions& options,
                         std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--seconds") == 0) {
            if (!hasValue || !ParseSeconds(argv[++i], options.seconds)) {
                error = "--seconds needs a whole number of seconds from 1 to " +
                        std::to_string(MaxMeasureSeconds);
                return false;
            }
        } else if (std::strcmp(arg, "--renderer") == 0) {
            // A missing value becomes the empty string, which matches neither name and so ends in
            // the same message as a wrong one.
            const char* value = hasValue ? argv[++i] : "";
            if (std::strcmp(value, "software") != 0 && std::strcmp(value, "opengl") != 0) {
                error = "--renderer is software or opengl";
                return false;
            }
            options.renderer = value;
        } else {
            error = std::string("unknown argument ") + arg;
            return false;
        }
    }
    return true;
}
