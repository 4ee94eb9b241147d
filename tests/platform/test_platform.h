// test_platform.h: the few system services the tests need, on Linux and on
// Windows (the cross-built tests run under Wine): a fresh temporary folder,
// the process id, environment variables, opening a library by path, and the
// process's processor time and resident memory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <process.h>
// GetProcessMemoryInfo from kernel32 itself (K32GetProcessMemoryInfo).
#define PSAPI_VERSION 2
#include <psapi.h>
#else
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#endif

#include <cstdint>

namespace testplatform {

// A new empty folder in the system's temporary folder, its name starting with
// prefix; empty when none could be made.
inline std::string MakeTempFolder(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::random_device seed;
    std::mt19937 draw(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path = base / (prefix + std::to_string(draw()));
        if (std::filesystem::create_directory(path, error)) return path.string();
    }
    return {};
}

inline long ProcessId() {
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<long>(getpid());
#endif
}

// Sets an environment variable, or removes it when value is null.
inline void SetEnvironment(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value ? value : "");
#else
    if (value) setenv(name, value, 1);
    else unsetenv(name);
#endif
}

// Opens a shared library (a DLL on Windows) by path; null on failure.
inline void* OpenLibrary(const char* path) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(LoadLibraryA(path));
#else
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
}

// Why the last OpenLibrary failed.
inline std::string LibraryError() {
#if defined(_WIN32)
    return "system error " + std::to_string(GetLastError());
#else
    const char* reason = dlerror();
    return reason ? reason : "";
#endif
}

// An exported procedure or variable of an opened library; null when absent.
inline void* FindInLibrary(void* library, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
    return dlsym(library, name);
#endif
}

inline void CloseLibrary(void* library) {
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(library));
#else
    dlclose(library);
#endif
}

// User plus system processor time of this process so far, in seconds.
inline double ProcessCpuSeconds() {
#if defined(_WIN32)
    FILETIME created, ended, system, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &system, &user)) return 0;
    auto ticks = [](const FILETIME& t) {
        return (uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime);
    };
    return double(ticks(user) + ticks(system)) / 1e7;  // 100 ns ticks
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#endif
}

// The process's resident memory in bytes (the working set on Windows); 0 when
// unknown.
inline uint64_t ResidentBytes() {
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.WorkingSetSize;
#else
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    unsigned long long size = 0, resident = 0;
    const int read = std::fscanf(file, "%llu %llu", &size, &resident);
    std::fclose(file);
    return read == 2 ? resident * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
#endif
}

}  // namespace testplatform
