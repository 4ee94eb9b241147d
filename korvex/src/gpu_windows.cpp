// gpu_windows.cpp: on Windows, whether SDL's accelerated renderer (Direct3D)
// would run on a graphics chip or be emulated on the processor. Emulated
// Direct3D costs many times SDL's software renderer for the game's frames:
// under Wine on a software GL about 270 % of a core against 40 %. Built on
// Windows only.
#include "gpu_windows.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <d3d9.h>

#include <SDL.h>

#include <cstring>

#include "engine_internal.h"

namespace kvx {
namespace {

// PCI vendor of the Basic Render Driver, the processor-run Direct3D that
// Windows gives a machine without a graphics driver.
constexpr DWORD MicrosoftVendor = 0x1414;

bool NamesSoftwareRasteriser(const char* name) {
    static const char* const names[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast",
                                        "SwiftShader", "GDI Generic", "Basic Render"};
    for (const char* known : names) {
        if (std::strstr(name, known) != nullptr) return true;
    }
    return false;
}

// Wine announces itself through an export of its ntdll.
bool UnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Wine runs Direct3D on the host's OpenGL and reports a made-up graphics card,
// so the host is asked as a Linux engine would ask it: a graphics driver
// shows as a render node in /dev/dri, which Wine shows on its drive Z:, and
// Mesa may be told to run on the processor. Without a render node (or
// without the drive) Direct3D runs on the processor.
bool EnvironmentSet(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool HostGlOnProcessor() {
    if (EnvironmentSet("LIBGL_ALWAYS_SOFTWARE")) return true;
    if (const char* gallium = SDL_getenv("GALLIUM_DRIVER")) {
        if (NamesSoftwareRasteriser(gallium) || std::strcmp(gallium, "swr") == 0) return true;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\dev\\dri\\renderD*", &found);
    if (search == INVALID_HANDLE_VALUE) {
        Log("under Wine without a graphics driver on the host: Direct3D would run on the processor");
        return true;
    }
    FindClose(search);
    return false;
}

// On Windows itself the first Direct3D adapter names its maker; d3d9.dll is
// opened at run time so that the engine does not import it.
bool Direct3DAdapterOnProcessor() {
    HMODULE d3d9 = LoadLibraryA("d3d9.dll");
    if (d3d9 == nullptr) return true;
    using CreateFn = IDirect3D9*(WINAPI*)(UINT);
    auto create = reinterpret_cast<CreateFn>(
        reinterpret_cast<void*>(GetProcAddress(d3d9, "Direct3DCreate9")));
    IDirect3D9* direct3d = create != nullptr ? create(D3D_SDK_VERSION) : nullptr;
    bool processor = true;
    if (direct3d != nullptr) {
        D3DADAPTER_IDENTIFIER9 adapter;
        std::memset(&adapter, 0, sizeof adapter);
        if (direct3d->GetAdapterCount() > 0 &&
            SUCCEEDED(direct3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &adapter))) {
            processor = adapter.VendorId == MicrosoftVendor ||
                        NamesSoftwareRasteriser(adapter.Description);
            Log("graphics: %s", adapter.Description);
        }
        direct3d->Release();
    }
    FreeLibrary(d3d9);
    return processor;
}

}  // namespace

bool AcceleratedRendererOnProcessor() {
    return UnderWine() ? HostGlOnProcessor() : Direct3DAdapterOnProcessor();
}

}  // namespace kvx
