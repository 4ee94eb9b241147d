// texture.h: textures inside the engine: the decoded picture, the frame grid
// cut over it and the SDL textures made from it for the current renderer.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "korvex.h"

namespace kvx {

// A decoded picture: width x height pixels, row after row, each pixel the four
// bytes B, G, R, A in memory (SDL_PIXELFORMAT_BGRA32), alpha not premultiplied.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Decodes a PNG file held in memory. On failure returns false, leaves out
// empty and puts a short reason in reason. A side above KVX_TEX_MAX_SIDE is
// refused from the header alone, before any pixel memory is taken. Needs no
// renderer and keeps no state (the fuzz target calls it directly).
bool DecodePng(const uint8_t* data, size_t size, Image& out, std::string& reason);

// Makes every pixel whose colour is key (0xRRGGBB) fully transparent black.
void ApplyColorKey(Image& image, uint32_t key);

// Wraps a decoded picture into an engine texture. flags: the KVX_TEX_* bits.
// The SDL texture is made now when a renderer exists, else at the first draw.
kvx_texture* CreateTexture(Image&& image, uint32_t flags);

// The source rectangle of frame (numbered from 1; 0 and anything past the
// last wrap round as tex_SetFrameSize describes) and its index from 0.
SDL_Rect FrameRect(const kvx_texture* texture, int frame, int* index);

// Draws the part src of the whole picture into dst (screen pixels), tinted by
// colour (0xRRGGBB, 0xFFFFFF leaves it as it is), with alpha 1..255, blended.
// Nothing happens without a renderer. Used for text glyphs.
void DrawRegion(kvx_texture* texture, const SDL_Rect& src, const SDL_FRect& dst, int alpha,
                uint32_t colour);

// Draws frame (1..count; 0 means the whole picture) of texture into dst,
// rotated angle degrees clockwise about dst's centre, mirrored when asked.
void DrawSpriteFrame(kvx_texture* texture, int frame, const SDL_FRect& dst, float angle, int alpha,
                     bool mirror);

// Width and height of the picture in pixels (0 for null).
int TextureWidth(const kvx_texture* texture);
int TextureHeight(const kvx_texture* texture);

// Destroys the SDL textures of every engine texture while their renderer is
// still alive; the pictures stay and the SDL textures are made again at the
// next draw. To be called before the renderer is destroyed or replaced.
void ReleaseDeviceTextures();

}  // namespace kvx
