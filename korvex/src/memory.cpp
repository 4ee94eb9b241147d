// memory.cpp: in-memory files: whole files read into engine-owned memory,
// with a read position that never leaves 0..Size.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine_internal.h"
#include "korvex.h"

namespace {

void MakeEmpty(kvx_memory* mem) {
    mem->Memory = nullptr;
    mem->Size = 0;
    mem->Position = 0;
}

// Reads until the end rather than trusting a size asked beforehand, so that a
// directory or a file that changes while read is caught by the read itself.
bool ReadWholeFile(std::FILE* file, std::vector<uint8_t>& data) {
    constexpr size_t Chunk = 64 * 1024;
    for (;;) {
        const size_t used = data.size();
        data.resize(used + Chunk);
        const size_t got = std::fread(data.data() + used, 1, Chunk, file);
        data.resize(used + got);
        if (got < Chunk) return std::ferror(file) == 0;
        if (data.size() > UINT32_MAX) return false;
    }
}

}  // namespace

extern "C" void mem_LoadFromFile(kvx_memory* mem, const char* path) {
    if (mem == nullptr) return;
    MakeEmpty(mem);
    if (path == nullptr || *path == '\0') {
        kvx::Log("cannot read a file without a name");
        return;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        kvx::Log("cannot open %s: %s", path, std::strerror(errno));
        return;
    }
    std::vector<uint8_t> data;
    const bool ok = ReadWholeFile(file, data);
    const int readError = errno;
    std::fclose(file);
    if (!ok) {
        kvx::Log("cannot read %s: %s", path,
                 data.size() > UINT32_MAX ? "file too large" : std::strerror(readError));
        return;
    }
    if (data.empty()) return;
    auto* memory = static_cast<uint8_t*>(std::malloc(data.size()));
    if (memory == nullptr) {
        kvx::Log("out of memory reading %s (%zu bytes)", path, data.size());
        return;
    }
    std::memcpy(memory, data.data(), data.size());
    mem->Memory = memory;
    mem->Size = static_cast<uint32_t>(data.size());
}

extern "C" void mem_Get(void** data, uint32_t size) {
    if (data == nullptr) return;
    *data = nullptr;
    if (size == 0) return;
    *data = std::calloc(size, 1);
    if (*data == nullptr) kvx::Log("out of memory (%u bytes)", size);
}

extern "C" uint32_t mem_Seek(kvx_memory* mem, int32_t offset, int32_t mode) {
    if (mem == nullptr) return 0;
    int64_t position = mem->Position;
    switch (mode) {
        case 0: position = offset; break;
        case 1: position = int64_t{mem->Size} - offset; break;
        case 2: position += offset; break;
        default: kvx::Log("mem_Seek: unknown mode %d", mode); break;
    }
    if (position < 0) position = 0;
    if (position > mem->Size) position = mem->Size;
    mem->Position = static_cast<uint32_t>(position);
    return mem->Position;
}

extern "C" uint32_t mem_Read(kvx_memory* mem, void* buffer, uint32_t count) {
    if (mem == nullptr || buffer == nullptr || mem->Memory == nullptr) return 0;
    if (mem->Position > mem->Size) mem->Position = mem->Size;
    const uint32_t left = mem->Size - mem->Position;
    const uint32_t n = count < left ? count : left;
    std::memcpy(buffer, mem->Memory + mem->Position, n);
    mem->Position += n;
    return n;
}
