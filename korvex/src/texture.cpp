// texture.cpp: textures: PNG decoding with libpng, the colour key, the frame
// grid, and the SDL textures made from the pictures the engine keeps.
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

// An engine texture. The picture is always kept, so the SDL textures can be
// made (again) for whatever renderer draws: none exists yet while a texture is
// loaded before the window opens, and tests swap renderers.
struct kvx_texture {
    kvx::Image image;
    bool linear = false;  // linear filtering when scaled
    bool clamp = false;   // each frame gets its own SDL texture, so no filter reads a neighbour
    bool opaque = false;  // no pixel has alpha below 255: drawn without blending at full alpha

    // Frame grid; frameWidth 0 means one frame, the whole picture.
    int frameWidth = 0;
    int frameHeight = 0;
    int columns = 1;
    int rows = 1;

    SDL_Renderer* owner = nullptr;     // the renderer the SDL textures below belong to
    SDL_Texture* whole = nullptr;      // the whole picture
    std::vector<SDL_Texture*> frames;  // one per frame, for clamped textures
    bool failed = false;               // making an SDL texture for owner failed (logged once)
};

namespace kvx {
namespace {

// Frames beyond this count are drawn from the whole texture even when clamped.
constexpr int kMaxSplitFrames = 256;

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

bool SplitIntoFrames(const kvx_texture* texture) {
    int count = FrameCountOf(texture);
    return texture->clamp && count > 1 && count <= kMaxSplitFrames;
}

// Forgets the SDL textures without destroying them: their renderer is gone or
// no longer ours, and destroying it takes its textures with it.
void ForgetDevice(kvx_texture* texture) {
    texture->whole = nullptr;
    texture->frames.clear();
    texture->owner = nullptr;
    texture->failed = false;
}

// Destroys the SDL textures; only while their renderer is alive.
void DestroyDevice(kvx_texture* texture) {
    if (texture->whole != nullptr) SDL_DestroyTexture(texture->whole);
    for (SDL_Texture* frame : texture->frames) {
        if (frame != nullptr) SDL_DestroyTexture(frame);
    }
    ForgetDevice(texture);
}

// The current renderer, with the texture's SDL textures made for it.
SDL_Renderer* SyncOwner(kvx_texture* texture) {
    SDL_Renderer* renderer = Renderer();
    if (texture->owner != renderer) {
        ForgetDevice(texture);
        texture->owner = renderer;
    }
    return renderer;
}

// An SDL texture of the w x h part of the picture at x, y.
SDL_Texture* MakeDeviceTexture(SDL_Renderer* renderer, kvx_texture* texture, int x, int y, int w,
                               int h) {
    if (texture->failed) return nullptr;
    SDL_Texture* made =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (made != nullptr) {
        const uint32_t* first =
            texture->image.pixels.data() + static_cast<size_t>(y) * texture->image.width + x;
        if (SDL_UpdateTexture(made, nullptr, first, texture->image.width * 4) != 0) {
            SDL_DestroyTexture(made);
            made = nullptr;
        }
    }
    if (made == nullptr) {
        // Logged once per renderer: the same draw comes back every frame.
        Log("texture of %d x %d pixels cannot be shown: %s", texture->image.width,
            texture->image.height, SDL_GetError());
        texture->failed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, texture->linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return made;
}

SDL_Texture* WholeTexture(kvx_texture* texture) {
    SDL_Renderer* renderer = SyncOwner(texture);
    if (renderer == nullptr) return nullptr;
    if (texture->whole == nullptr) {
        texture->whole =
            MakeDeviceTexture(renderer, texture, 0, 0, texture->image.width, texture->image.height);
    }
    return texture->whole;
}

SDL_Texture* FrameTexture(kvx_texture* texture, int index, const SDL_Rect& rect) {
    SDL_Renderer* renderer = SyncOwner(texture);
    if (renderer == nullptr) return nullptr;
    if (texture->frames.size() != static_cast<size_t>(FrameCountOf(texture))) {
        texture->frames.assign(FrameCountOf(texture), nullptr);
    }
    SDL_Texture*& frame = texture->frames[index];
    if (frame == nullptr) {
        frame = MakeDeviceTexture(renderer, texture, rect.x, rect.y, rect.w, rect.h);
    }
    return frame;
}

// Alpha and tint for the next copy; opaque pictures at full alpha skip the
// blending, which the software renderer turns into a plain copy.
void Prepare(SDL_Texture* sdlTexture, const kvx_texture* texture, int alpha, uint32_t colour,
             bool mayCopy) {
    SDL_SetTextureAlphaMod(sdlTexture, static_cast<Uint8>(alpha));
    SDL_SetTextureColorMod(sdlTexture, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    bool copy = mayCopy && texture->opaque && alpha == 255;
    SDL_SetTextureBlendMode(sdlTexture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
    texture->image = std::move(image);
    texture->linear = (flags & KVX_TEX_LINEAR) != 0;
    texture->clamp = (flags & KVX_TEX_CLAMP) != 0;
    texture->opaque = IsOpaque(texture->image);
    try {
        AllTextures().push_back(texture);
    } catch (const std::bad_alloc&) {
        delete texture;
        return nullptr;
    }
    // Made now when possible, so the first frame does not pay for it.
    if (Renderer() != nullptr) WholeTexture(texture);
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

void DrawRegion(kvx_texture* texture, const SDL_Rect& src, const SDL_FRect& dst, int alpha,
                uint32_t colour) {
    if (texture == nullptr || alpha <= 0) return;
    SDL_Texture* sdlTexture = WholeTexture(texture);
    if (sdlTexture == nullptr) return;
    Prepare(sdlTexture, texture, std::min(alpha, 255), colour, false);
    SDL_RenderCopyF(texture->owner, sdlTexture, &src, &dst);
}

void DrawSpriteFrame(kvx_texture* texture, int frame, const SDL_FRect& dst, float angle, int alpha,
                     bool mirror) {
    if (texture == nullptr || alpha <= 0 || !(dst.w > 0) || !(dst.h > 0)) return;
    alpha = std::min(alpha, 255);
    SDL_Rect src{0, 0, texture->image.width, texture->image.height};
    SDL_Texture* sdlTexture = nullptr;
    if (frame <= 0 || texture->frameWidth == 0) {
        sdlTexture = WholeTexture(texture);
    } else {
        int index = 0;
        src = FrameRect(texture, frame, &index);
        if (SplitIntoFrames(texture)) {
            sdlTexture = FrameTexture(texture, index, src);
            src.x = src.y = 0;
        } else {
            sdlTexture = WholeTexture(texture);
        }
    }
    if (sdlTexture == nullptr) return;
    // Rotation and mirroring take SDL's slower path: only when asked for.
    bool plain = angle == 0 && !mirror;
    Prepare(sdlTexture, texture, alpha, 0xFFFFFF, plain);
    if (plain) {
        SDL_RenderCopyF(texture->owner, sdlTexture, &src, &dst);
    } else {
        SDL_RenderCopyExF(texture->owner, sdlTexture, &src, &dst, angle, nullptr,
                          mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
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

void ReleaseDeviceTextures() {
    SDL_Renderer* renderer = Renderer();
    for (kvx_texture* texture : AllTextures()) {
        if (renderer != nullptr && texture->owner == renderer) {
            DestroyDevice(texture);
        } else {
            ForgetDevice(texture);
        }
    }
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
    // The frames' SDL textures belong to the old grid.
    for (SDL_Texture* frame : t->frames) {
        if (frame != nullptr && t->owner != nullptr && t->owner == kvx::Renderer()) {
            SDL_DestroyTexture(frame);
        }
    }
    t->frames.clear();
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
