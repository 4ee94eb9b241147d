// os_windows.cpp: the operating system services on Windows: LoadLibraryA,
// GetProcAddress, MessageBoxA, and the executable's folder from
// GetModuleFileNameA.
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
        std::snprintf(loadError, sizeof loadError, "%s: cannot be loaded (system error %lu)",
                      path ? path : "", static_cast<unsigned long>(GetLastError()));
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

void OsErrorBox(const char* text, const char* caption) {
    if (caption && *caption) std::fprintf(stderr, "%s: %s\n", caption, text);
    else std::fprintf(stderr, "%s\n", text);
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
