// pack_writer.cpp: pack assembly and whole-file reading and writing.
#include "pack_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace pack {

void AppendEntry(std::vector<uint8_t>& pack, std::span<const uint8_t> image)
{
    const auto length = uint32_t(image.size());
    // Writes the low byte first whatever the machine's own byte order, as ParsePack reads it: a
    // length of 300 becomes 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        pack.push_back(uint8_t(length >> shift));
    pack.insert(pack.end(), image.begin(), image.end());
}

std::vector<uint8_t> BuildPack(const std::vector<std::vector<uint8_t>>& images)
{
    std::vector<uint8_t> pack;
    for (const auto& image : images)
        AppendEntry(pack, image);
    return pack;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // fread returns 0 both at the end of the file and on an error, so the stream has to be asked
    // which it was, before fclose ends it.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = path + ": read error";
        return false;
    }
    return true;
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes,
                        std::string& error)
{
    // The process number keeps two runs that write the same path from sharing a temporary file.
    const std::string temporary = path + ".tmp." + std::to_string(getpid());
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        error = temporary + ": cannot create: " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands before "&& ok" so that it runs even after an earlier failure; the file must
    // be closed in any case. Buffered bytes may fail to reach the disk only at this point, so both
    // results count.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error = temporary + ": write error";
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The message is built before remove, which could change errno.
        error = path + ": cannot replace: " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace pack
