// engine_textures.h: what the fuzz targets add to the engine's texture code.
#pragma once

#include <cstddef>

namespace kvx {

// Frees every texture the engine has made so far. Only where no renderer
// exists and nobody holds a texture any more (between two fuzz inputs).
void ForgetAllTextures();

// Textures the engine holds now.
size_t LiveTextureCount();

}  // namespace kvx
