// pack_walk_fuzz.cpp: the game's pack walk (LoadPackTexture) on arbitrary
// bytes taken as the pack file, with the engine's memory files and textures
// behind it, linked in. Every entry the walk reaches is decoded by the engine.
//
// Three things differ from the running game, none of them in the walk itself:
// the "file" the game reads is the fuzz input; the game's stop on bad data
// (FatalError, which ends the process) becomes an exception, so one input can
// try every entry; and the memory the game never gives back (it keeps every
// pack copy and image until the process ends) is freed after each input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/asset_pack.h"
#include "core/engine/binding.h"
#include "core/fatal.h"
#include "core/game_state.h"
#include "engine_textures.h"

namespace {

// More than the pack holds, so the walk also meets the end of a well-formed pack.
constexpr int32_t MaxEntry = 48;

struct GameStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const uint8_t* inputData = nullptr;
size_t inputSize = 0;
std::vector<void*> engineMemory;  // what the engine allocated for this input
bool decodeReached = false;       // the walk got as far as the image of its entry

// The game's read of data/data.pak: the engine's memory file filled with the
// input, allocated as the engine does, so the game's later reads are the
// engine's own code.
void ReadInputAsPack(kvx_memory* mem, const char* path) {
    if (std::strcmp(path, PackPath) != 0) std::abort();
    *mem = kvx_memory{};
    if (inputSize == 0 || inputSize > UINT32_MAX) return;
    mem->Memory = static_cast<uint8_t*>(std::malloc(inputSize));
    if (mem->Memory == nullptr) return;
    std::memcpy(mem->Memory, inputData, inputSize);
    mem->Size = static_cast<uint32_t>(inputSize);
    engineMemory.push_back(mem->Memory);
}

void GetAndRemember(void** data, uint32_t size) {
    ::mem_Get(data, size);
    if (*data != nullptr) engineMemory.push_back(*data);
}

kvx_texture* LoadTexture(kvx_memory* mem, const char* ext, uint32_t transparent, uint32_t flags) {
    decodeReached = true;
    kvx_texture* texture = ::tex_LoadFromMemory(mem, ext, transparent, flags);
    // The walk hands over exactly the bytes of one entry.
    if (mem->Position != 0 || (mem->Size > 0 && mem->Memory == nullptr)) std::abort();
    return texture;
}

void BindEngine() {
    eng::mem_LoadFromFile = ReadInputAsPack;
    eng::mem_Get = GetAndRemember;
    eng::mem_Seek = ::mem_Seek;
    eng::mem_Read = ::mem_Read;
    eng::tex_LoadFromMemory = LoadTexture;
}

}  // namespace

// The game's state record, for asset_pack.cpp (the game's own holds much more
// than the walk needs).
GameState& Game() {
    static GameState state;
    return state;
}

// In place of the game's stop: the message and status are the game's business,
// the fuzzer only needs the walk to end here without having read past the pack.
void FatalError(const char* text) { throw GameStopped(text); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BindEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    inputData = data;
    inputSize = size;
    for (int32_t n = 1; n <= MaxEntry; ++n) {
        decodeReached = false;
        try {
            kvx_texture* texture = LoadPackTexture(n);
            if (texture == nullptr) std::abort();  // the game never gets a null texture
        } catch (const GameStopped& stop) {
            if (std::strstr(stop.what(), PackPath) == nullptr) std::abort();
            // Once the walk itself fails, every later entry lies past the fault.
            if (!decodeReached) break;
        }
    }
    for (void* memory : engineMemory) std::free(memory);
    engineMemory.clear();
    kvx::ForgetAllTextures();
    return 0;
}
