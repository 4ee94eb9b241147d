// texture.cpp: textures: PNG decoding with libpng, the colour key, the
// premultiplied copy drawn from, and the frame grid.
//
// libpng's simplified reader rather than SDL2_image: the engine already needs
// libpng for nothing else, it decodes straight into the pixel layout SDL wants,
// and it reads the header on its own, so an absurd size is refused before any
// pixel memory is taken.
#include "texture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

#include "engine_internal.h"

namespace kvx {
namespace {

// Every texture ever made; they live as long as the engine, so the list is
// never destroyed either (not even at exit).
std::vector<kvx_texture*>& AllTextures() {
    static auto* textures = new std::vector<kvx_texture*>;
    return *textures;
}

uint8_t* PixelBytes(Image& image, size_t index) {
    return reinterpret_cast<uint8_t*>(image.pixels.data() + index);
}

bool IsOpaque(const Image& image) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.pixels.data());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (bytes[i * 4 + 3] != 255) return false;
    }
    return true;
}

int FrameCountOf(const kvx_texture* texture) {
    return texture->frameWidth > 0 ? texture->columns * texture->rows : 1;
}

// Colour parts times alpha / 255, cut down, as SDL's blitters premultiply.
std::vector<uint32_t> Premultiply(const Image& image) {
    std::vector<uint32_t> out(image.pixels.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const uint32_t p = image.pixels[i];
        const uint32_t a = p >> 24;
        if (a == 255 || a == 0) {
            out[i] = a == 255 ? p : 0;
            continue;
        }
        const uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255,
                       b = (p & 0xFF) * a / 255;
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return out;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Image& out, std::string& reason) {
    out = Image{};
    if (data == nullptr || size == 0) {
        reason = "no image data";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0) {
        reason = std::string("unreadable PNG header (") + png.message + ")";
        png_image_free(&png);
        return false;
    }
    if (png.width > KVX_TEX_MAX_SIDE || png.height > KVX_TEX_MAX_SIDE) {
        char text[96];
        std::snprintf(text, sizeof text, "%u x %u pixels, more than %d a side", png.width,
                      png.height, KVX_TEX_MAX_SIDE);
        reason = text;
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    try {
        out.pixels.resize(static_cast<size_t>(png.width) * png.height);
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
        png_image_free(&png);
        out = Image{};
        return false;
    }
    if (png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr) == 0) {
        reason = std::string("damaged PNG image (") + png.message + ")";
        png_image_free(&png);
        out = Image{};
        return false;
    }
    png_image_free(&png);
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    return true;
}

void ApplyColorKey(Image& image, uint32_t key) {
    const uint8_t red = (key >> 16) & 0xFF, green = (key >> 8) & 0xFF, blue = key & 0xFF;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint8_t* bgra = PixelBytes(image, i);
        if (bgra[0] == blue && bgra[1] == green && bgra[2] == red) {
            // Black as well as transparent, so linear filtering fades to nothing
            // at the edges instead of to a magenta fringe.
            bgra[0] = bgra[1] = bgra[2] = bgra[3] = 0;
        }
    }
}

kvx_texture* CreateTexture(Image&& image, uint32_t flags) {
    auto* texture = new (std::nothrow) kvx_texture;
    if (texture == nullptr) return nullptr;
    try {
        texture->premultiplied = Premultiply(image);
    } catch (const std::bad_alloc&) {
        delete texture;
        return nullptr;
    }
    texture->image = std::move(image);
    texture->linear = (flags & KVX_TEX_LINEAR) != 0;
    texture->opaque = IsOpaque(texture->image);
    try {
        AllTextures().push_back(texture);
    } catch (const std::bad_alloc&) {
        delete texture;
        return nullptr;
    }
    return texture;
}

SDL_Rect FrameRect(const kvx_texture* texture, int frame, int* index) {
    if (index != nullptr) *index = 0;
    if (texture == nullptr) return SDL_Rect{0, 0, 0, 0};
    if (texture->frameWidth == 0)
        return SDL_Rect{0, 0, texture->image.width, texture->image.height};
    if (frame < 1) frame = 1;
    int i = (frame - 1) % FrameCountOf(texture);
    if (index != nullptr) *index = i;
    return SDL_Rect{(i % texture->columns) * texture->frameWidth,
                    (i / texture->columns) * texture->frameHeight, texture->frameWidth,
                    texture->frameHeight};
}

int TextureWidth(const kvx_texture* texture) {
    return texture != nullptr ? texture->image.width : 0;
}

int TextureHeight(const kvx_texture* texture) {
    return texture != nullptr ? texture->image.height : 0;
}

int TextureFrameCount(const kvx_texture* texture) {
    return texture != nullptr ? FrameCountOf(texture) : 0;
}

}  // namespace kvx

extern "C" kvx_texture* tex_LoadFromMemory(kvx_memory* mem, const char* ext, uint32_t transparent,
                                           uint32_t flags) {
    if (mem == nullptr || mem->Memory == nullptr || mem->Size == 0) {
        kvx::Log("texture not loaded: the memory file is empty");
        return nullptr;
    }
    if (ext != nullptr && SDL_strcasecmp(ext, "png") != 0) {
        kvx::Log("texture not loaded: \"%s\" images are not supported, only \"png\"", ext);
        return nullptr;
    }
    kvx::Image image;
    std::string reason;
    if (!kvx::DecodePng(mem->Memory, mem->Size, image, reason)) {
        kvx::Log("texture not loaded: %s", reason.c_str());
        return nullptr;
    }
    if (flags & KVX_TEX_COLOR_KEY) kvx::ApplyColorKey(image, transparent & 0xFFFFFF);
    kvx_texture* texture = kvx::CreateTexture(std::move(image), flags);
    if (texture == nullptr) kvx::Log("texture not loaded: out of memory");
    return texture;
}

// Frames that would not fit whole at the right or bottom edge are not counted;
// a size of 0 or one larger than the picture leaves one frame, the whole.
extern "C" void tex_SetFrameSize(kvx_texture** texture, int32_t width, int32_t height) {
    if (texture == nullptr || *texture == nullptr) return;
    kvx_texture* t = *texture;
    if (width < 1 || height < 1 || width > t->image.width || height > t->image.height) {
        t->frameWidth = t->frameHeight = 0;
        t->columns = t->rows = 1;
        return;
    }
    t->frameWidth = width;
    t->frameHeight = height;
    t->columns = t->image.width / width;
    t->rows = t->image.height / height;
}
