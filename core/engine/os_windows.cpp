// os_windows.cpp: the operating system services on Windows: LoadLibraryA,
// GetProcAddress, MessageBoxA, the executable's folder from
// GetModuleFileNameA, and the log file of a game started from the desktop.
#include "core/engine/os.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {
char loadError[512] = "";
}  // namespace

void* OsLoadLibrary(const char* path) {
    loadError[0] = '\0';
    HMODULE library = LoadLibraryA(path);
    if (!library) {
        const DWORD error = GetLastError();
        if (!path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
            // Said as on Linux: the file the player must put back.
            std::snprintf(loadError, sizeof loadError, "%s: No such file or directory",
                          path ? path : "");
        } else {
            // The file is there but does not load: the system's own words.
            char reason[256] = "";
            FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, reason, sizeof reason, nullptr);
            for (char* end = reason + std::strlen(reason);
                 end > reason && (end[-1] == '\n' || end[-1] == '\r' || end[-1] == ' ');) {
                *--end = '\0';
            }
            std::snprintf(loadError, sizeof loadError, "%s: cannot be loaded: %s (system error %lu)",
                          path, reason, static_cast<unsigned long>(error));
        }
    }
    return reinterpret_cast<void*>(library);
}

const char* OsLoadError() { return loadError; }

void* OsFindProcedure(void* library, const char* name) {
    FARPROC procedure = GetProcAddress(static_cast<HMODULE>(library), name);
    void* address = nullptr;
    static_assert(sizeof procedure == sizeof address);
    std::memcpy(&address, &procedure, sizeof address);
    return address;
}

void OsErrorBox(const char* text, const char* caption, const char* detail) {
    if (caption && *caption) std::fprintf(stderr, "%s: %s\n", caption, text);
    else std::fprintf(stderr, "%s\n", text);
    if (detail && *detail) std::fprintf(stderr, "%s\n", detail);
    std::fflush(stderr);
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

void OsEnterExecutableFolder() {
    char path[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    char* slash = nullptr;
    for (char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/') slash = p;
    }
    if (!slash) return;
    *slash = '\0';
    SetCurrentDirectoryA(path);
}

namespace {

// A GUI program started from the desktop has no standard error handle; one
// started from a console or with its output redirected inherits it.
bool HasStandardError() {
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void OsStartLog() {
    if (HasStandardError()) return;
    // The engine shares the C runtime's standard error with the game, so its
    // lines follow into the file too.
    constexpr const char* LogName = "valdrin.log";
#if !defined(_UCRT)
    // The C runtime gives a GUI program a standard error stream on no file
    // (descriptor -2), and its freopen refuses such a stream; naming the
    // usual descriptor lets the stream be opened onto the log.
    if (_fileno(stderr) < 0) stderr->_file = 2;
#endif
    if (std::freopen(LogName, "w", stderr) == nullptr) {
        char folder[MAX_PATH + 1] = {};
        DWORD length = GetTempPathA(MAX_PATH, folder);
        if (length == 0 || length + std::strlen(LogName) >= MAX_PATH) return;
        std::strcat(folder, LogName);
        if (std::freopen(folder, "w", stderr) == nullptr) return;
    }
    // Each line reaches the file at once: the game may end with exit(1).
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}
