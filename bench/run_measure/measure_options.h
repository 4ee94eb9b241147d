// measure_options.h: the measurement tool's command line.
#pragma once

#include <string>

struct MeasureOptions {
    int seconds = 60;      // length of the measured run, after loading
    std::string renderer;  // "software" or "opengl"; empty leaves the engine's own choice
    bool help = false;
};

constexpr int MaxMeasureSeconds = 24 * 60 * 60;

// Reads --seconds N (1..MaxMeasureSeconds), --renderer software|opengl and
// --help. On a bad argument returns false with the reason in error.
bool ParseMeasureOptions(int argc, const char* const* argv, MeasureOptions& options,
                         std::string& error);

extern const char* const MeasureUsage;
