// os_linux.cpp: the operating system services on Linux: dlopen and dlsym, an
// error box through SDL's simple message box where a display exists, and the
// executable's folder from /proc/self/exe.
#include "core/engine/os.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// SDL is opened at run time, so the game itself does not link it: the box is a
// courtesy where SDL and a display exist, standard error is the record.
void ShowSdlMessageBox(const char* text, const char* caption) {
    using ShowSimpleMessageBox = int (*)(uint32_t flags, const char* title, const char* message,
                                         void* window);
    constexpr uint32_t SdlMessageBoxError = 0x10;
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl) return;
    auto show = reinterpret_cast<ShowSimpleMessageBox>(dlsym(sdl, "SDL_ShowSimpleMessageBox"));
    if (show) show(SdlMessageBoxError, caption, text, nullptr);
}

// The box waits for OK in its own event loop, and the engine's SDL may have
// made TERM and INT into quit events that nobody reads there: while the box is
// open they end the program as they would any other, with the signal's status.
void EndOnStopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGTERM, SIGINT}) {
        std::signal(signal, SIG_DFL);
        sigaddset(&stops, signal);
    }
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

// True when every loadable segment of the shared object at path lies inside
// the file. The system loader maps segments without looking at the file's
// size, so a library cut short would fault inside dlopen instead of failing.
template <typename Header, typename ProgramHeader>
bool SegmentsInside(std::FILE* file, long fileSize) {
    Header header;
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(&header, sizeof header, 1, file) != 1) return false;
    if (header.e_phentsize != sizeof(ProgramHeader)) return false;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment;
        long at = static_cast<long>(header.e_phoff + i * sizeof segment);
        if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(&segment, sizeof segment, 1, file) != 1)
            return false;
        if (segment.p_type != PT_LOAD) continue;
        if (segment.p_offset > static_cast<unsigned long>(fileSize) ||
            segment.p_filesz > static_cast<unsigned long>(fileSize) - segment.p_offset)
            return false;
    }
    return true;
}

// Why the last library did not load.
std::string& LoadError() {
    static std::string reason;
    return reason;
}

bool WholeSharedObject(const char* path) {
    // Non-blocking, so that a FIFO in its place is refused instead of waiting
    // forever for a writer.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        LoadError() = std::string(path) + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        LoadError() = std::string(path) + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        LoadError() = std::string(path) + ": " +
                      (S_ISDIR(info.st_mode)    ? "it is a folder, not a file"
                       : S_ISFIFO(info.st_mode) ? "it is a FIFO, not a file"
                                                : "it is not a regular file");
        close(fd);
        return false;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        LoadError() = std::string(path) + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    unsigned char ident[EI_NIDENT] = {};
    bool whole = false;
    if (std::fread(ident, sizeof ident, 1, file) == 1 && std::memcmp(ident, ELFMAG, SELFMAG) == 0 &&
        std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (ident[EI_CLASS] == ELFCLASS64) whole = SegmentsInside<Elf64_Ehdr, Elf64_Phdr>(file, size);
        else if (ident[EI_CLASS] == ELFCLASS32) whole = SegmentsInside<Elf32_Ehdr, Elf32_Phdr>(file, size);
    }
    std::fclose(file);
    if (!whole) LoadError() = std::string(path) + ": not a whole shared library (damaged or cut short)";
    return whole;
}

}  // namespace

void* OsLoadLibrary(const char* path) {
    LoadError().clear();
    if (!path) {
        LoadError() = "no library path";
        return nullptr;
    }
    if (!WholeSharedObject(path)) return nullptr;
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        LoadError() = reason ? reason : std::string(path) + ": cannot be loaded";
    }
    return library;
}

const char* OsLoadError() { return LoadError().c_str(); }

void* OsFindProcedure(void* library, const char* name) { return dlsym(library, name); }

void OsErrorBox(const char* text, const char* caption, const char* detail) {
    if (caption && *caption) std::fprintf(stderr, "%s: %s\n", caption, text);
    else std::fprintf(stderr, "%s\n", text);
    if (detail && *detail) std::fprintf(stderr, "%s\n", detail);
    std::fflush(stderr);
    if (!HasDisplay()) return;
    EndOnStopSignals();
    ShowSdlMessageBox(text, caption ? caption : "");
}

void OsEnterExecutableFolder() {
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || size_t(length) >= path.size()) return;
    path.resize(size_t(length));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return;
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    // When this fails the game stays where it was started; the engine's load
    // then reports the missing library.
    if (chdir(folder.c_str()) != 0) return;
}

// A Linux program always has a standard error, if only /dev/null by choice.
void OsStartLog() {}
