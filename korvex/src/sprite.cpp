// sprite.cpp: sprites: a whole texture or one of its frames, stretched to a
// size in screen pixels, rotated about its centre and mirrored on request.
#include "engine_internal.h"
#include "korvex.h"
#include "draw.h"
#include "texture.h"

namespace {

void DrawSprite(kvx_texture* tex, float x, float y, float w, float h, float angle, int frame,
                int32_t alpha, uint32_t flags) {
    // KVX_SPR_BLEND changes nothing here: every sprite is drawn with its
    // texture's alpha and the alpha argument, blended or copied as fits.
    kvx::DrawSpriteFrame(tex, frame, SDL_FRect{x, y, w, h}, angle, alpha,
                         (flags & KVX_SPR_MIRROR) != 0);
}

}  // namespace

extern "C" void spr_sDraw(kvx_texture* tex, float x, float y, float w, float h, float angle,
                          int32_t alpha, uint32_t flags) {
    DrawSprite(tex, x, y, w, h, angle, 0, alpha, flags);
}

extern "C" void spr_aDraw(kvx_texture* tex, float x, float y, float w, float h, float angle,
                          int32_t frame, int32_t alpha, uint32_t flags) {
    // Frame 0 (and anything below) is frame 1; DrawSpriteFrame wraps the ones past the last.
    DrawSprite(tex, x, y, w, h, angle, frame < 1 ? 1 : frame, alpha, flags);
}
