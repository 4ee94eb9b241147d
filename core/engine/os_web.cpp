// os_web.cpp: the operating system services in a browser. The engine is a
// WebAssembly side module in the page's preloaded files, opened with dlopen
// and bound with dlsym as on Linux; the error box is a message on the page.
#include "core/engine/os.h"

#include <dlfcn.h>
#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Why the last library did not load.
std::string& LoadError() {
    static std::string reason;
    return reason;
}

// The page preloads the engine under its full path ("/data/korvex.dll") and
// compiles it while the files download; dlopen finds that compiled module only
// under the same name, so a relative path is made absolute first.
std::string AbsolutePath(const char* path) {
    if (path[0] == '/') return path;
    char folder[1024];
    if (getcwd(folder, sizeof folder) == nullptr) return path;
    std::string absolute = folder;
    if (absolute.empty() || absolute.back() != '/') absolute += '/';
    return absolute + path;
}

}  // namespace

void* OsLoadLibrary(const char* path) {
    LoadError().clear();
    if (!path) {
        LoadError() = "no library path";
        return nullptr;
    }
    // dlopen's own message for a missing file does not say which file.
    if (std::FILE* file = std::fopen(path, "rb")) {
        std::fclose(file);
    } else {
        LoadError() = std::string(path) + ": " + std::strerror(errno);
        return nullptr;
    }
    void* library = dlopen(AbsolutePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        LoadError() = std::string(path) + ": " + (reason ? reason : "cannot be loaded");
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
    // The page shows the text in place of the game (index.html's showError).
    EM_ASM({
        if (typeof Module.showError === 'function') Module.showError(UTF8ToString($0));
    }, text);
}

// The page's files are preloaded under /data: the root is the game's folder.
void OsEnterExecutableFolder() {
    if (chdir("/") != 0) return;
}

// The page's console is the log: standard error already goes there.
void OsStartLog() {}
