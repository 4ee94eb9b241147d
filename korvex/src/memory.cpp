// memory.cpp: in-memory files: whole files read into engine-owned memory,
// with a read position that never leaves 0..Size.
//
// A file read again unchanged shares the memory of its earlier read: the game
// reads its picture pack once for every picture, and each read would otherwise
// keep a copy of the whole pack for as long as the game runs. Every read still
// reads the file to its end and compares it with what was kept, so a changed
// file always gives its new bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine_internal.h"
#include "korvex.h"

#ifdef _WIN32
#define KVX_OPEN_FLAGS (O_RDONLY | O_BINARY)
#else
// Non-blocking, so that a FIFO in place of a file is refused instead of
// waiting forever for a writer; a regular file reads the same either way.
#define KVX_OPEN_FLAGS (O_RDONLY | O_NONBLOCK | O_CLOEXEC)
#endif

namespace {

void MakeEmpty(kvx_memory* mem) {
    mem->Memory = nullptr;
    mem->Size = 0;
    mem->Position = 0;
}

// The last read of each file, by the path it was read under and the file it
// was then; memory that a changed file replaced stays too, since the callers
// that read it may still use it (the engine owns it until the process ends).
struct KeptFile {
    std::string path;
    dev_t device;
    ino_t inode;
    uint8_t* memory;
    size_t size;
};
// Never destroyed: the memory they point to lives until the process ends.
std::vector<KeptFile>& KeptFiles() {
    static auto* files = new std::vector<KeptFile>;
    return *files;
}
std::vector<uint8_t*>& ReplacedMemory() {
    static auto* replaced = new std::vector<uint8_t*>;
    return *replaced;
}

KeptFile* FindKept(const char* path, const struct stat& info) {
    for (KeptFile& kept : KeptFiles()) {
        if (kept.path == path && kept.device == info.st_dev && kept.inode == info.st_ino) {
            return &kept;
        }
    }
    return nullptr;
}

const char* KindOf(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "a folder";
#ifdef S_ISFIFO
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
#endif
    if (S_ISCHR(info.st_mode)) return "a device";
    return "not a regular file";
}

// What one read of a file gave: either the kept memory of the same bytes, or
// fresh memory of its own.
struct ReadResult {
    const uint8_t* shared = nullptr;
    uint8_t* fresh = nullptr;
    size_t size = 0;
    int error = 0;       // errno of a failed read
    bool tooLarge = false;
};

// Reads to the end of the file rather than trusting its size, so that a file
// that changes while read is caught by the read itself. While the bytes match
// the kept read, nothing is copied; from the first difference on they go to
// fresh memory, sized from the file's size where it fits.
ReadResult ReadToEnd(int fd, size_t expected, const KeptFile* kept) {
    constexpr size_t Chunk = 64 * 1024;
    ReadResult result;
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[Chunk]);
    if (!chunk) {
        result.error = ENOMEM;
        return result;
    }
    bool matching = kept != nullptr;
    size_t total = 0, capacity = 0;
    auto fail = [&](int error) {
        std::free(result.fresh);
        result.fresh = nullptr;
        result.error = error;
        return result;
    };
    for (;;) {
        const auto got = read(fd, chunk.get(), Chunk);
        if (got < 0) {
            // A signal that came in the middle of the read is no reason to stop.
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (got == 0) break;
        const size_t n = static_cast<size_t>(got);
        if (total + n > KVX_MEM_MAX_FILE) {
            result.tooLarge = true;
            return fail(EFBIG);
        }
        if (matching && total + n <= kept->size &&
            std::memcmp(kept->memory + total, chunk.get(), n) == 0) {
            total += n;
            continue;
        }
        if (total + n > capacity) {
            size_t wanted = std::max(expected, total + n);
            if (wanted < capacity * 2) wanted = capacity * 2;
            if (wanted > KVX_MEM_MAX_FILE) wanted = KVX_MEM_MAX_FILE;
            auto* grown = static_cast<uint8_t*>(std::realloc(result.fresh, wanted));
            if (grown == nullptr) return fail(ENOMEM);
            result.fresh = grown;
            capacity = wanted;
        }
        if (matching) {
            std::memcpy(result.fresh, kept->memory, total);
            matching = false;
        }
        std::memcpy(result.fresh + total, chunk.get(), n);
        total += n;
    }
    result.size = total;
    if (matching && total == kept->size) {
        result.shared = kept->memory;
    } else if (matching && total > 0) {
        // The file got shorter: what is left matched the kept bytes.
        result.fresh = static_cast<uint8_t*>(std::malloc(total));
        if (result.fresh == nullptr) return fail(ENOMEM);
        std::memcpy(result.fresh, kept->memory, total);
    }
    return result;
}

// Remembers a fresh read as the file's kept one.
void Keep(const char* path, const struct stat& info, KeptFile* kept, uint8_t* memory, size_t size) {
    if (kept != nullptr) {
        ReplacedMemory().push_back(kept->memory);
        kept->memory = memory;
        kept->size = size;
        return;
    }
    try {
        KeptFiles().push_back({path, info.st_dev, info.st_ino, memory, size});
    } catch (const std::bad_alloc&) {
        // Not shared later, still owned: kept among the replaced ones.
        ReplacedMemory().push_back(memory);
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
    int fd;
    do {
        fd = open(path, KVX_OPEN_FLAGS);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        kvx::Log("cannot open %s: %s", path, std::strerror(errno));
        return;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        kvx::Log("cannot read %s: %s", path, std::strerror(errno));
        close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        kvx::Log("cannot read %s: it is %s, not a file", path, KindOf(info));
        close(fd);
        return;
    }
    if (static_cast<long long>(info.st_size) > static_cast<long long>(KVX_MEM_MAX_FILE)) {
        kvx::Log("cannot read %s: it is %lld bytes, more than the %u a memory file may hold", path,
                 static_cast<long long>(info.st_size), KVX_MEM_MAX_FILE);
        close(fd);
        return;
    }
    KeptFile* kept = FindKept(path, info);
    const ReadResult read = ReadToEnd(fd, static_cast<size_t>(info.st_size), kept);
    close(fd);
    if (read.tooLarge) {
        kvx::Log("cannot read %s: it grew past the %u bytes a memory file may hold", path,
                 KVX_MEM_MAX_FILE);
        return;
    }
    if (read.error != 0) {
        kvx::Log("cannot read %s: %s", path, std::strerror(read.error));
        return;
    }
    if (read.size == 0) return;
    if (read.fresh != nullptr) {
        Keep(path, info, kept, read.fresh, read.size);
        mem->Memory = read.fresh;
    } else {
        mem->Memory = const_cast<uint8_t*>(read.shared);
    }
    mem->Size = static_cast<uint32_t>(read.size);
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
