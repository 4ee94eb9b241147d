// data_file.cpp: why a data file gave the game nothing. The engine only logs
// its reason; the game finds its own from the file, so that the error box
// names the real cause.
#include "core/data_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "korvex.h"

std::string DataFileProblem(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) {
        if (errno == ENOENT) return "the file is missing";
        return std::string("the file cannot be reached: ") + std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
#ifdef S_ISFIFO
    if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a file";
#endif
    if (!S_ISREG(info.st_mode)) return "it is a device or other special file, not a file";
    if (static_cast<long long>(info.st_size) > static_cast<long long>(KVX_MEM_MAX_FILE)) {
        return "it is " + std::to_string(static_cast<long long>(info.st_size)) +
               " bytes, more than the " + std::to_string(KVX_MEM_MAX_FILE) +
               " bytes a data file may have";
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return std::string("the file cannot be opened: ") + std::strerror(errno);
    // Readable now: read it through to learn what failed for the engine.
    char chunk[64 * 1024];
    size_t total = 0, got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) total += got;
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) return std::string("reading the file failed: ") + std::strerror(error);
    if (total == 0) return "the file is empty";
    return "the engine could not read it (its log above says why)";
}
