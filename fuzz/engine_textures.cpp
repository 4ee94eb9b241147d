// engine_textures.cpp: the engine's texture code as the fuzz targets link it.
// The engine keeps every texture it ever made for as long as it runs, which a
// fuzzer making thousands of textures a second cannot afford; compiled in this
// one unit, the code below can reach the engine's list and free it between two
// inputs. Nothing in the engine's own code changes.
#include "texture.cpp"

#include "engine_textures.h"

namespace kvx {

void ForgetAllTextures() {
    // No renderer exists in the fuzz targets, so no texture holds SDL textures.
    for (kvx_texture* texture : AllTextures()) delete texture;
    AllTextures().clear();
}

size_t LiveTextureCount() { return AllTextures().size(); }

}  // namespace kvx
