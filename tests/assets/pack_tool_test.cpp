// pack_tool_test.cpp: valdrin-pack run as a separate program on the
// generated pack and on hand-built ones, each test in a folder of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "damaged_packs.h"
#include "pack_reader.h"

namespace {

namespace fs = std::filesystem;

// RunTool starts the tool through the shell and gathers its exit status and text in a RunResult.
// The PackTool fixture gives each test an empty folder, where In names files and WriteBytes puts
// the input. The tests then judge the tool by its status, its messages and the files it leaves,
// reading resulting packs back in this process through Images.
struct RunResult {
    // Stays -1 when the command could not be started, and is set to -1 when it did not exit
    // normally.
    int Status = -1;
    std::string Output; // standard output and standard error together
};

// Single quotes keep spaces and dollar signs literal for the shell. The text itself must hold no
// single quote, which would end the quoting early.
std::string Quote(const std::string& s)
{
    return "'" + s + "'";
}

// Output: standard output and standard error together, unless the redirection
// of standard error says otherwise.
RunResult RunTool(const std::string& args, const char* standardError = "2>&1")
{
    RunResult r;
    // popen captures standard output only, so the default redirection sends standard error into
    // the same pipe.
    const std::string command = Quote(VALDRIN_PACK_TOOL) + " " + args + " " + standardError;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    char buffer[4096];
    size_t got = 0;
    // Reads until the pipe closes, so a long listing cannot leave the tool blocked on a full pipe.
    // The length passed to append keeps zero bytes in the output.
    while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        r.Output.append(buffer, got);
    const int status = pclose(p);
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // The stream is flushed and closed when the function returns, so a tool started next sees the
    // whole file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Splits a pack into its images; entry n ends up at index n - 1. The bytes are copied because the
// spans point into packBytes, which is often a temporary that dies at the end of the caller's
// statement. A pack that does not parse fails the test without stopping it.
std::vector<std::vector<uint8_t>> Images(const std::vector<uint8_t>& packBytes)
{
    std::vector<pack::PackEntry> entries;
    std::string error;
    EXPECT_TRUE(pack::ParsePack(packBytes, entries, error)) << error;
    std::vector<std::vector<uint8_t>> images;
    for (const auto& e : entries) {
        const auto span = pack::EntryBytes(packBytes, e);
        images.emplace_back(span.begin(), span.end());
    }
    return images;
}

// A fresh folder for each test, removed afterwards.
class PackTool : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests contain slashes, as in "Cases/DamagedPackTool", which would
        // otherwise split the folder name into nested folders.
        for (auto& c : name)
            if (c == '/')
                c = '_';
        // The process id keeps test programs running at the same time apart, and the test name
        // keeps tests within one program apart.
        dir_ = fs::temp_directory_path() /
               ("valdrin_pack_" + std::to_string(getpid()) + "_" + name);
        // A run that ended before TearDown may have left a folder under a process id that is now
        // in use again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string In(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(PackTool, ExtractAllThenBuildGivesBackTheSamePack)
{
    const auto original = testio::ReadFileBytes(VALDRIN_DATA_PAK);
    // An unreadable file reads as empty, so without this check two failed reads would compare
    // equal at the end.
    ASSERT_FALSE(original.empty());
    const RunResult out = RunTool("extract-all " + Quote(VALDRIN_DATA_PAK) + " " + Quote(In("x")));
    ASSERT_EQ(out.Status, 0) << out.Output;
    // The first and last of the 44 entries must be there, and nothing past them.
    EXPECT_TRUE(fs::exists(dir_ / "x" / "1.png"));
    EXPECT_TRUE(fs::exists(dir_ / "x" / "44.png"));
    EXPECT_FALSE(fs::exists(dir_ / "x" / "45.png"));
    const RunResult built = RunTool("build " + Quote(In("x")) + " " + Quote(In("again.pak")));
    ASSERT_EQ(built.Status, 0) << built.Output;
    EXPECT_TRUE(testio::ReadFileBytes(In("again.pak")) == original);
}

TEST_F(PackTool, ListShowsEveryEntryWithItsSize)
{
    const RunResult out = RunTool("list " + Quote(VALDRIN_DATA_PAK));
    ASSERT_EQ(out.Status, 0) << out.Output;
    const auto images = Images(testio::ReadFileBytes(VALDRIN_DATA_PAK));
    ASSERT_EQ(images.size(), 44u);
    // Entry 21, the tank: four 48 x 48 frames side by side.
    const std::string line21 = "   21 " + std::string(10 - std::to_string(images[20].size()).size(), ' ') +
                               std::to_string(images[20].size()) + "  192 x 48\n";
    // The size is right-aligned in ten columns, so a size of 1234 gets six spaces in front. The
    // width is four frames of 48, which makes 192.
    EXPECT_NE(out.Output.find(line21), std::string::npos) << out.Output;
    // The newline ties the number to the start of a line, so a 44 in the size column does not
    // count.
    EXPECT_NE(out.Output.find("\n   44 "), std::string::npos);
    EXPECT_EQ(out.Output.find("\n   45 "), std::string::npos);
}

TEST_F(PackTool, ExtractWritesOneEntryAsItIs)
{
    const auto images = Images(testio::ReadFileBytes(VALDRIN_DATA_PAK));
    ASSERT_EQ(images.size(), 44u);
    for (const int n : {1, 21, 44}) {
        const std::string out = In(std::to_string(n) + "_out.png");
        const RunResult r = RunTool("extract " + Quote(VALDRIN_DATA_PAK) + " " + std::to_string(n) +
                                    " " + Quote(out));
        ASSERT_EQ(r.Status, 0) << r.Output;
        EXPECT_TRUE(testio::ReadFileBytes(out) == images[size_t(n - 1)]) << "entry " << n;
    }
}

TEST_F(PackTool, ExtractRefusesAnEntryOutsideThePack)
{
    // 0 and 45 lie just outside the range. "3x" begins with a valid number, so it is refused only
    // if the whole argument is checked.
    for (const char* n : {"0", "45", "-1", "3x"}) {
        const RunResult r = RunTool("extract " + Quote(VALDRIN_DATA_PAK) + " " + n + " " +
                                    Quote(In("out.png")));
        EXPECT_NE(r.Status, 0) << n;
        EXPECT_NE(r.Output.find("entries 1 to 44"), std::string::npos) << r.Output;
        EXPECT_FALSE(fs::exists(dir_ / "out.png"));
    }
}

TEST_F(PackTool, ReplacePutsTheNewImageInItsPlaceOnly)
{
    const std::string packPath = In("data.pak");
    WriteBytes(packPath, GoodPack());
    const auto before = Images(GoodPack());
    const auto replacement = testio::SolidPng(5, 1, 0x123456FF);  // entry 2's size
    WriteBytes(In("new.png"), replacement);
    const RunResult r = RunTool("replace " + Quote(packPath) + " 2 " + Quote(In("new.png")));
    ASSERT_EQ(r.Status, 0) << r.Output;
    // Compared image by image, because entry 3 moves within the file when the new image has
    // another byte count.
    const auto after = Images(testio::ReadFileBytes(packPath));
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(after[0] == before[0]);
    EXPECT_TRUE(after[1] == replacement);
    EXPECT_TRUE(after[2] == before[2]);
    // Written through a temporary file that is gone afterwards.
    int files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dir_))
        ++files;
    // Only data.pak and new.png remain.
    EXPECT_EQ(files, 2);
}

TEST_F(PackTool, ReplaceRefusesAnImageThatIsNotAPngAndKeepsThePack)
{
    const std::string packPath = In("data.pak");
    WriteBytes(packPath, GoodPack());
    // Eight bytes, enough to hold a PNG signature, but starting with that of a GIF.
    WriteBytes(In("bad.png"), std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0});
    const RunResult r = RunTool("replace " + Quote(packPath) + " 1 " + Quote(In("bad.png")));
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Output.find("bad.png"), std::string::npos) << r.Output;
    EXPECT_TRUE(testio::ReadFileBytes(packPath) == GoodPack());
}

// The game cuts sheets into frames and places pictures by their size: a
// picture of another size is refused unless forced.
TEST_F(PackTool, ReplaceRefusesAnotherSizeUnlessForced)
{
    const std::string packPath = In("data.pak");
    WriteBytes(packPath, GoodPack());
    const auto other = testio::SolidPng(10, 10, 0x123456FF);
    WriteBytes(In("other.png"), other);
    const RunResult r = RunTool("replace " + Quote(packPath) + " 2 " + Quote(In("other.png")));
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Output.find("entry 2 is 5 x 1 pixels, but " + In("other.png") + " is 10 x 10"),
              std::string::npos)
        << r.Output;
    // The refused run leaves the pack byte for byte as it was, so the forced run below starts from
    // the same contents.
    EXPECT_TRUE(testio::ReadFileBytes(packPath) == GoodPack());

    const RunResult forced =
        RunTool("replace --force " + Quote(packPath) + " 2 " + Quote(In("other.png")));
    ASSERT_EQ(forced.Status, 0) << forced.Output;
    EXPECT_TRUE(Images(testio::ReadFileBytes(packPath))[1] == other);
}

TEST_F(PackTool, BuildRefusesAGapInTheNumbering)
{
    fs::create_directories(dir_ / "src");
    WriteBytes(dir_ / "src" / "1.png", testio::SolidPng(1, 1, 0xFFFFFFFF));
    WriteBytes(dir_ / "src" / "3.png", testio::SolidPng(1, 1, 0xFFFFFFFF));
    const RunResult r = RunTool("build " + Quote(In("src")) + " " + Quote(In("out.pak")));
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Output.find("entry 2 (2.png) is missing"), std::string::npos) << r.Output;
    // Entry 1 was usable, yet no partial pack may be left behind.
    EXPECT_FALSE(fs::exists(dir_ / "out.pak"));
}

TEST_F(PackTool, BuildRefusesAFileThatIsNotAPng)
{
    fs::create_directories(dir_ / "src");
    WriteBytes(dir_ / "src" / "1.png", testio::SolidPng(1, 1, 0xFFFFFFFF));
    WriteBytes(dir_ / "src" / "2.png", std::vector<uint8_t>{'n', 'o', 'p', 'e'});
    const RunResult r = RunTool("build " + Quote(In("src")) + " " + Quote(In("out.pak")));
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Output.find("entry 2:"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("2.png: not a PNG image"), std::string::npos) << r.Output;
    EXPECT_FALSE(fs::exists(dir_ / "out.pak"));
}

TEST_F(PackTool, UnknownCommandsShowTheUsage)
{
    const RunResult r = RunTool("frobnicate x");
    // Status 2 marks a wrong command line, while a refused pack or picture gives 1.
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Output.find("usage:"), std::string::npos);
}

// Asked for, the usage goes to standard output and is no error.
TEST_F(PackTool, HelpPrintsTheUsageOnStandardOutput)
{
    for (const char* asked : {"--help", "-h"}) {
        // Standard error is thrown away, so only text on standard output can satisfy the checks.
        const RunResult r = RunTool(asked, "2>/dev/null");
        EXPECT_EQ(r.Status, 0) << asked;
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // output begins with the usage.
        EXPECT_EQ(r.Output.rfind("usage:\n", 0), 0u) << r.Output;
        EXPECT_NE(r.Output.find("replace [--force]"), std::string::npos) << r.Output;
    }
}

TEST_F(PackTool, AnEmptyFileIsNotAPack)
{
    // ParsePack accepts an empty buffer as a pack of no entries, so this refusal has to come from
    // the tool itself.
    WriteBytes(In("empty.pak"), {});
    for (const std::string& command :
         {"list " + Quote(In("empty.pak")), "extract " + Quote(In("empty.pak")) + " 1 " +
                                                Quote(In("out.png"))}) {
        const RunResult r = RunTool(command);
        EXPECT_EQ(r.Status, 1) << command;
        EXPECT_NE(r.Output.find(In("empty.pak") + ": not a pack (the file is empty)"),
                  std::string::npos)
            << r.Output;
    }
}

// PackTool already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedPackTool : public PackTool, public testing::WithParamInterface<DamagedPack> {};

// Every command that reads a pack refuses a damaged one, naming the file and
// the entry, and changes nothing.
TEST_P(DamagedPackTool, IsRefusedNamingTheFileAndEntry)
{
    const std::string packPath = In("broken.pak");
    const auto bytes = GetParam().Make();
    WriteBytes(packPath, bytes);
    // A valid picture, so that replace has only the pack to complain about.
    WriteBytes(In("new.png"), testio::SolidPng(1, 1, 0xFFFFFFFF));
    const std::string entry = "entry " + std::to_string(GetParam().BadEntry) + ":";
    for (const std::string& command :
         {"list " + Quote(packPath), "extract-all " + Quote(packPath) + " " + Quote(In("x")),
          "replace " + Quote(packPath) + " 1 " + Quote(In("new.png"))}) {
        const RunResult r = RunTool(command);
        EXPECT_NE(r.Status, 0) << command;
        EXPECT_NE(r.Output.find(packPath), std::string::npos) << r.Output;
        EXPECT_NE(r.Output.find(entry), std::string::npos) << r.Output;
    }
    // Nothing is extracted, not even entry 1 when the damage lies further on.
    EXPECT_FALSE(fs::exists(dir_ / "x" / "1.png"));
    EXPECT_TRUE(testio::ReadFileBytes(packPath) == bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPackTool, testing::ValuesIn(DamagedPacks()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PackTool, AMissingPackIsNamed)
{
    // No file of this name was created in the fresh folder.
    const RunResult r = RunTool("list " + Quote(In("nowhere.pak")));
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Output.find("nowhere.pak: cannot open"), std::string::npos) << r.Output;
}

} // namespace
