// In-memory files: loading, reading and seeking, and the faults that must not crash.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "korvex.h"
#include "tests/platform/test_platform.h"

namespace {

// A scratch folder with one ten-byte file, "0123456789".
class MemoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testplatform::MakeTempFolder("korvex_memory_");
        ASSERT_FALSE(folder_.empty());
        path_ = folder_ + "/ten.bin";
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("0123456789", f);
        std::fclose(f);
    }
    // The engine owns what it read (and shares it with later reads of the same
    // file), so only the files go.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    kvx_memory Loaded() {
        kvx_memory mem{};
        mem_LoadFromFile(&mem, path_.c_str());
        return mem;
    }
    void Rewrite(const char* bytes) {
        // In place: the same file (inode) with other bytes.
        std::filesystem::resize_file(path_, 0);
        std::FILE* f = std::fopen(path_.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fputs(bytes, f);
        std::fclose(f);
    }
    static std::string Text(const kvx_memory& mem) {
        return std::string(reinterpret_cast<const char*>(mem.Memory), mem.Size);
    }
    std::string folder_, path_;
};

TEST_F(MemoryFileTest, LoadsTheWholeFile) {
    kvx_memory mem{nullptr, 99, 5};
    mem_LoadFromFile(&mem, path_.c_str());
    ASSERT_EQ(mem.Size, 10u);
    EXPECT_EQ(mem.Position, 0u);
    ASSERT_NE(mem.Memory, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(mem.Memory), mem.Size), "0123456789");
}

// A file that cannot be read leaves the record empty and says so in the log.
TEST_F(MemoryFileTest, UnreadableFilesGiveAnEmptyRecordAndALogLine) {
    const std::string paths[] = {folder_ + "/missing.bin", folder_, ""};
    for (const std::string& path : paths) {
        kvx_memory mem{reinterpret_cast<uint8_t*>(1), 7, 3};
        testing::internal::CaptureStderr();
        mem_LoadFromFile(&mem, path.c_str());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mem.Memory, nullptr) << path;
        EXPECT_EQ(mem.Size, 0u) << path;
        EXPECT_EQ(mem.Position, 0u) << path;
        EXPECT_NE(log.find("korvex: "), std::string::npos) << path;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << path << ": " << log;
    }
    mem_LoadFromFile(nullptr, path_.c_str());  // no record: nothing happens
}

// A FIFO would block a plain read until some writer came; a file past the
// limit would be read for seconds before failing. Both are refused at once.
TEST_F(MemoryFileTest, OnlyRegularFilesUpToTheLimitAreRead) {
    std::fclose(std::fopen((folder_ + "/huge.bin").c_str(), "wb"));
    std::filesystem::resize_file(folder_ + "/huge.bin", KVX_MEM_MAX_FILE + 1ull);  // sparse
    struct Case {
        std::string path;
        std::string log;
    };
    std::vector<Case> cases = {
        {folder_ + "/huge.bin",
         "it is " + std::to_string(KVX_MEM_MAX_FILE + 1ull) + " bytes, more than the " +
             std::to_string(KVX_MEM_MAX_FILE) + " a memory file may hold"},
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
    cases.push_back({folder_ + "/fifo", "it is a FIFO, not a file"});
    cases.push_back({folder_, "it is a folder, not a file"});
    cases.push_back({"/dev/zero", "it is a device, not a file"});
#endif
    for (const auto& c : cases) {
        kvx_memory mem{reinterpret_cast<uint8_t*>(1), 7, 3};
        testing::internal::CaptureStderr();
        mem_LoadFromFile(&mem, c.path.c_str());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mem.Memory, nullptr) << c.path;
        EXPECT_EQ(mem.Size, 0u) << c.path;
        EXPECT_NE(log.find(c.path + ": " + c.log), std::string::npos) << log;
    }
}

// The game reads its pack once for every picture: the same bytes are kept once.
TEST_F(MemoryFileTest, AnUnchangedFileReadAgainSharesItsMemory) {
    const kvx_memory first = Loaded();
    const kvx_memory again = Loaded();
    EXPECT_EQ(again.Memory, first.Memory);
    EXPECT_EQ(again.Size, 10u);
    EXPECT_EQ(again.Position, 0u);
}

// Every read still reads the file: a change in place, longer or shorter, gives
// the new bytes, and what an earlier read gave stays as it was.
TEST_F(MemoryFileTest, AChangedFileGivesItsNewBytes) {
    const kvx_memory original = Loaded();
    const char* versions[] = {"0123456780", "0123456789abcdef", "01234", "", "x"};
    for (const char* bytes : versions) {
        Rewrite(bytes);
        const kvx_memory now = Loaded();
        EXPECT_EQ(Text(now), bytes);
        EXPECT_EQ(now.Memory == nullptr, *bytes == '\0') << bytes;
    }
    EXPECT_EQ(Text(original), "0123456789");
    Rewrite("x");
    const kvx_memory last = Loaded();
    const kvx_memory same = Loaded();
    EXPECT_EQ(same.Memory, last.Memory);
}

TEST_F(MemoryFileTest, EmptyFileIsEmptyWithoutComplaint) {
    const std::string empty = folder_ + "/empty.bin";
    std::fclose(std::fopen(empty.c_str(), "wb"));
    kvx_memory mem{};
    testing::internal::CaptureStderr();
    mem_LoadFromFile(&mem, empty.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(mem.Size, 0u);
    EXPECT_EQ(mem.Memory, nullptr);
}

TEST_F(MemoryFileTest, ReadCopiesAtMostWhatIsLeft) {
    kvx_memory mem = Loaded();
    char buffer[16] = {};
    EXPECT_EQ(mem_Read(&mem, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(mem.Position, 4u);
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(mem_Read(&mem, buffer, 10), 6u);
    EXPECT_EQ(std::string(buffer, 7), "456789#");  // nothing written past the six
    EXPECT_EQ(mem.Position, 10u);
    EXPECT_EQ(mem_Read(&mem, buffer, 1), 0u);
    EXPECT_EQ(mem.Position, 10u);
    EXPECT_EQ(mem_Read(nullptr, buffer, 1), 0u);
    kvx_memory empty{};
    EXPECT_EQ(mem_Read(&empty, buffer, 1), 0u);
}

// Seeks land inside 0..Size whatever the offset.
TEST_F(MemoryFileTest, SeekIsClampedToTheFile) {
    struct Case {
        uint32_t from;  // position before
        int32_t offset;
        int32_t mode;
        uint32_t expected;
    };
    const Case cases[] = {
        {5, 3, 0, 3},   {5, 0, 0, 0},     {5, 11, 0, 10},  {5, -4, 0, 0},
        {5, 2, 1, 8},   {5, 0, 1, 10},    {5, 15, 1, 0},   {5, -3, 1, 10},
        {5, 2, 2, 7},   {5, -2, 2, 3},    {5, 9, 2, 10},   {5, -9, 2, 0},
        {5, INT32_MIN, 2, 0}, {5, INT32_MAX, 2, 10},     {5, 1, 7, 5},
    };
    for (const Case& c : cases) {
        kvx_memory mem = Loaded();
        mem.Position = c.from;
        EXPECT_EQ(mem_Seek(&mem, c.offset, c.mode), c.expected)
            << "offset " << c.offset << " mode " << c.mode;
        EXPECT_EQ(mem.Position, c.expected);
    }
    EXPECT_EQ(mem_Seek(nullptr, 1, 0), 0u);
}

TEST(MemoryGet, AllocatesZeroedMemory) {
    void* data = reinterpret_cast<void*>(1);
    mem_Get(&data, 4096);
    ASSERT_NE(data, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(data);
    EXPECT_EQ(std::count(bytes, bytes + 4096, 0), 4096);
    std::free(data);

    data = reinterpret_cast<void*>(1);
    mem_Get(&data, 0);
    EXPECT_EQ(data, nullptr);
    mem_Get(nullptr, 16);  // nowhere to put it: nothing happens
}

}  // namespace
