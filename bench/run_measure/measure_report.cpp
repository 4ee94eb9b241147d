// measure_report.cpp: the measurement tool's report.
#include "measure_report.h"

#include <cstdio>

#include "shell/startup.h"

namespace {

// Turns the raw counters of a run into text by setting totals against the measured time, the
// frames or the ideal number of calls. The figures go through Line, which pads the name to 26
// characters, and divisions by a measured count or time go through Per, so a run without frames
// prints zeros.
void Line(std::string& out, const char* name, const char* format, double a, double b = 0,
          double c = 0, double d = 0) {
    char value[160];
    // All four values are passed whatever the format uses; snprintf ignores the surplus, but each
    // conversion must be a floating one.
    std::snprintf(value, sizeof value, format, a, b, c, d);
    char line[240];
    std::snprintf(line, sizeof line, "%-26s %s\n", name, value);
    out += line;
}

double Per(double total, double count) { return count > 0 ? total / count : 0; }

}  // namespace

std::string FormatReport(const RunCounters& c) {
    std::string out = "briefing screen for " + std::to_string(c.seconds) + " s, video driver " +
                      c.videoDriver + ", renderer " + c.renderer + "\n";
    const double frames = static_cast<double>(c.frames);
    // The ideal rests on the asked-for seconds, the rates on the measured time. At 20 ms, 60 s
    // give 3000 calls; 1000.0 keeps fractions such as 15.625 a second at 64 ms.
    const double ideal = c.seconds * (1000.0 / LogicInterval);
    const double idealAnimation = c.seconds * (1000.0 / AnimationInterval);
    Line(out, "cpu share of one core", "%.1f %%  (%.2f s cpu over %.2f s)",
         100 * Per(c.runCpu, c.runWall), c.runCpu, c.runWall);
    Line(out, "frames per second", "%.1f  (%.0f frames; the engine reports %.0f)",
         Per(frames, c.runWall), frames, c.engineFps);
    Line(out, "cpu per frame", "%.3f ms  (all of the process's cpu over the frames)",
         1000 * Per(c.runCpu, frames));
    Line(out, "draw procedure per frame", "%.3f ms  (wall time inside DrawFrame)",
         1000 * Per(c.drawWall, frames));
    Line(out, "logic timer (20 ms)", "%.2f calls/s, %.0f of %.0f ideal (%.2f %%)",
         Per(static_cast<double>(c.logicCalls), c.runWall), static_cast<double>(c.logicCalls),
         ideal, 100 * Per(static_cast<double>(c.logicCalls), ideal));
    Line(out, "animation timer (64 ms)", "%.2f calls/s, %.0f of %.1f ideal",
         Per(static_cast<double>(c.animationCalls), c.runWall),
         static_cast<double>(c.animationCalls), idealAnimation);
    Line(out, "wave timer", "%.0f calls", static_cast<double>(c.waveCalls));
    Line(out, "start-up to first frame", "%.1f ms", 1000 * c.startToFirstFrame);
    Line(out, "LoadResources", "%.1f ms", 1000 * c.loadWall);
    Line(out, "peak memory", "%.1f MB  (ru_maxrss %.0f kB)", c.peakKilobytes / 1024.0,
         static_cast<double>(c.peakKilobytes));
    return out;
}
