// texture.h: textures inside the engine: the decoded picture, its
// premultiplied copy and the frame grid cut over it.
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

}  // namespace kvx

// An engine texture: the picture as decoded and, for drawing, the same with
// its alpha premultiplied. Textures live as long as the engine.
struct kvx_texture {
    kvx::Image image;
    std::vector<uint32_t> premultiplied;  // image's pixels, colour parts times alpha / 255
    bool linear = false;  // smooth (bilinear) when turned
    bool opaque = false;  // no pixel has alpha below 255

    // Frame grid; frameWidth 0 means one frame, the whole picture.
    int frameWidth = 0;
    int frameHeight = 0;
    int columns = 1;
    int rows = 1;
};

namespace kvx {

// Wraps a decoded picture into an engine texture. flags: the KVX_TEX_* bits.
kvx_texture* CreateTexture(Image&& image, uint32_t flags);

// The source rectangle of frame (numbered from 1; 0 and anything past the
// last wrap round as tex_SetFrameSize describes) and its index from 0.
SDL_Rect FrameRect(const kvx_texture* texture, int frame, int* index);

// Width and height of the picture in pixels (0 for null).
int TextureWidth(const kvx_texture* texture);
int TextureHeight(const kvx_texture* texture);

}  // namespace kvx
