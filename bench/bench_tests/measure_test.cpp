// measure_test.cpp: the measurement tool's command line, the figures of its
// report, and one short headless run of the tool itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <string>
#include <vector>

#include "measure_options.h"
#include "measure_report.h"

namespace {

// Checks the measurement tool at three levels: its option parser called directly, its report built
// from hand-set counters, and the finished program started through a shell. OptionCase rows feed
// the parser test. The two tests that start the program share RunTool, which hands back the
// printed text and the exit state.
struct OptionCase {
    std::vector<const char*> args;  // after the program name
    bool ok;
    int seconds;
    const char* renderer;
};

TEST(MeasureOptions, ReadsSecondsAndRendererAndRefusesTheRest) {
    // Both ends of the range are tried: 86400 is accepted, while 0 and 86401 are refused. In a
    // refused row the seconds and renderer are only fillers, as nothing compares them.
    const OptionCase cases[] = {
        {{}, true, 60, ""},
        {{"--seconds", "5"}, true, 5, ""},
        {{"--renderer", "opengl", "--seconds", "86400"}, true, 86400, "opengl"},
        {{"--renderer", "software"}, true, 60, "software"},
        {{"--seconds", "0"}, false, 0, ""},
        {{"--seconds", "86401"}, false, 0, ""},
        {{"--seconds", "5s"}, false, 0, ""},
        {{"--seconds", "-3"}, false, 0, ""},
        {{"--seconds"}, false, 0, ""},
        {{"--renderer", "vulkan"}, false, 0, ""},
        {{"--renderer"}, false, 0, ""},
        {{"--frames", "10"}, false, 0, ""},
    };
    for (const OptionCase& c : cases) {
        std::vector<const char*> argv{"valdrin-measure"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string trace;
        for (const char* a : c.args) trace += std::string(a) + " ";
        SCOPED_TRACE(trace);
        MeasureOptions options;
        std::string error;
        const bool ok = ParseMeasureOptions(static_cast<int>(argv.size()), argv.data(), options, error);
        // An ASSERT leaves the whole test at the first mismatch, so later rows are not tried.
        ASSERT_EQ(ok, c.ok) << error;
        if (ok) {
            EXPECT_EQ(options.seconds, c.seconds);
            EXPECT_EQ(options.renderer, c.renderer);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(MeasureReport, FiguresAreSharesRatesAndCostsOfTheRun) {
    // Round inputs let the figures be worked by hand: 2.5 s of CPU over 10 s is 25 %, 2.5 s over
    // 600 frames is 4.167 ms, and 10 s of a 20 ms timer is 500 ideal calls, of which 495 are 99 %.
    RunCounters c;
    c.seconds = 10;
    c.runWall = 10;
    c.runCpu = 2.5;
    c.frames = 600;
    c.drawWall = 0.6;
    c.logicCalls = 495;
    c.animationCalls = 156;
    c.startToFirstFrame = 0.0425;
    c.loadWall = 0.031;
    c.peakKilobytes = 20480;
    c.videoDriver = "offscreen";
    c.renderer = "software";
    const std::string report = FormatReport(c);
    for (const char* expected : {
             "video driver offscreen, renderer software",
             "cpu share of one core      25.0 %",
             "frames per second          60.0",
             "cpu per frame              4.167 ms",
             "draw procedure per frame   1.000 ms",
             "logic timer (20 ms)        49.50 calls/s, 495 of 500 ideal (99.00 %)",
             "start-up to first frame    42.5 ms",
             "LoadResources              31.0 ms",
             "peak memory                20.0 MB",
         }) {
        // The search includes the padding between label and value, so a change of column width
        // fails here too.
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    }
}

// Status becomes -1 when the pipe cannot be opened; otherwise it is the raw wait status, to be
// read with the W macros. The tool's error output is discarded.
std::string RunTool(const std::string& arguments, int& status) {
    std::string command = "SDL_VIDEODRIVER=offscreen " VALDRIN_MEASURE_PATH " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    status = pclose(pipe);
    return out;
}

// Two seconds of the real game: the 20 ms timer runs on a fixed schedule and
// our stop comes after its last call of the run, so it can never exceed the ideal.
TEST(MeasureRun, ShortHeadlessRunReportsEveryFigure) {
    int status = 0;
    const std::string out = RunTool("--seconds 2 --renderer software", status);
    ASSERT_EQ(status, 0) << out;
    for (const char* name : {"cpu share of one core", "frames per second", "cpu per frame",
                             "logic timer (20 ms)", "start-up to first frame", "LoadResources",
                             "peak memory", "renderer software"}) {
        EXPECT_NE(out.find(name), std::string::npos) << name << "\n" << out;
    }
    unsigned calls = 0, ideal = 0;
    const size_t at = out.find("calls/s, ");
    // Must hold before the scan below, which uses the position as an offset into the text.
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(out.c_str() + at, "calls/s, %u of %u ideal", &calls, &ideal), 2);
    // 2 s divided by 20 ms gives 100 calls.
    EXPECT_EQ(ideal, 100u);
    EXPECT_GT(calls, 0u);
    EXPECT_LE(calls, ideal);
}

TEST(MeasureRun, BadArgumentStopsWithUsage) {
    int status = 0;
    RunTool("--seconds 0", status);
    // WEXITSTATUS has a meaning only after a normal exit, so that is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
