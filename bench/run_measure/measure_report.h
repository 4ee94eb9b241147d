// measure_report.h: the figures of one measured run and their report.
#pragma once

#include <cstdint>
#include <string>

struct RunCounters {
    int seconds = 0;              // asked-for length of the run
    double runWall = 0;           // s from the end of loading to the stop
    double runCpu = 0;            // s of user and system time over the same span
    uint64_t frames = 0;          // draw procedure calls
    double drawWall = 0;          // s spent inside the draw procedure
    uint64_t logicCalls = 0;      // 20 ms timer
    uint64_t animationCalls = 0;  // 64 ms timer
    uint64_t waveCalls = 0;
    double startToFirstFrame = 0; // s from the program's start to the first draw
    double loadWall = 0;          // s inside LoadResources
    long peakKilobytes = 0;       // ru_maxrss
    int engineFps = 0;            // engine_output(700) at the end
    std::string videoDriver, renderer;
};

// One figure a line: "name  value  (detail)".
std::string FormatReport(const RunCounters& c);
