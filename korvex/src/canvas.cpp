// canvas.cpp: the engine's picture and the pixel loops that draw into it:
// copies, blends of premultiplied pixels, fills, and the put-off clear.
//
// Every draw reaches these loops as a picture already scaled, turned,
// mirrored and tinted (frame_cache.cpp), so only two kinds of row are ever
// drawn: a plain copy, and a blend of premultiplied pixels, done four pixels
// at a time where the processor has SSE2. The rounding is the one SDL's
// software blitters use for a tinted blend (each product divided by 255 and
// cut down), so the picture is the one they draw.
#include "canvas.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvx {
namespace {

// Side of the squares the put-off clear keeps track of.
constexpr int TileSide = 16;
constexpr uint32_t OpaqueBlack = 0xFF000000u;

struct CanvasState {
    Canvas canvas;
    std::vector<uint32_t> own;
    int tilesX = 0, tilesY = 0;
    std::vector<uint8_t> pending;  // per tile: still to be cleared this frame
    int pendingCount = 0;
};

CanvasState& State() {
    static CanvasState state;
    return state;
}

// x / 255 cut down, exact for every x up to 255 * 255.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t inverse = 255 - (s >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t part = ((s >> shift) & 0xFF) + Div255(((d >> shift) & 0xFF) * inverse);
        out |= std::min<uint32_t>(part, 255) << shift;
    }
    return out;
}

#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Four premultiplied pixels s over four pixels d.
inline __m128i Blend4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
    const __m128i inverseLo = _mm_unpacklo_epi32(inverse, inverse);
    const __m128i inverseHi = _mm_unpackhi_epi32(inverse, inverse);
    const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverseLo));
    const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverseHi));
    return _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
}
#endif

void BlendRow(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i alpha = _mm_and_si128(src, alphaMask);
        // Wholly transparent or wholly opaque runs are common (sprite edges, sprite middles).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) continue;
        __m128i* dst = reinterpret_cast<__m128i*>(d + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(dst, src);
            continue;
        }
        _mm_storeu_si128(dst, Blend4(src, _mm_loadu_si128(dst)));
    }
    if (i < n) {
        // The last one to three pixels, blended as four with transparent ones added.
        uint32_t from[4] = {}, to[4] = {};
        const int rest = n - i;
        std::memcpy(from, s + i, static_cast<size_t>(rest) * 4);
        std::memcpy(to, d + i, static_cast<size_t>(rest) * 4);
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         Blend4(src, _mm_loadu_si128(reinterpret_cast<const __m128i*>(to))));
        std::memcpy(d + i, to, static_cast<size_t>(rest) * 4);
        return;
    }
#endif
    for (; i < n; ++i) {
        const uint32_t a = s[i] >> 24;
        if (a == 255) {
            d[i] = s[i];
        } else if (a != 0) {
            d[i] = BlendPixel(s[i], d[i]);
        }
    }
}

void BlendRowWith(uint32_t* d, uint32_t s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i src = _mm_set1_epi32(static_cast<int>(s));
    for (; i + 4 <= n; i += 4) {
        __m128i* dst = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dst, Blend4(src, _mm_loadu_si128(dst)));
    }
    if (i < n) {
        uint32_t to[4] = {};
        const int rest = n - i;
        std::memcpy(to, d + i, static_cast<size_t>(rest) * 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         Blend4(src, _mm_loadu_si128(reinterpret_cast<const __m128i*>(to))));
        std::memcpy(d + i, to, static_cast<size_t>(rest) * 4);
        return;
    }
#endif
    for (; i < n; ++i) d[i] = BlendPixel(s, d[i]);
}

// The part of rect inside the canvas; false when nothing is left.
bool Clip(const Canvas& c, SDL_Rect& r) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, c.width), y1 = std::min(r.y + r.h, c.height);
    if (x0 >= x1 || y0 >= y1) return false;
    r = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

void FillOpaque(Canvas& c, const SDL_Rect& r, uint32_t pixel) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* row = c.pixels + static_cast<size_t>(y) * c.stride + r.x;
        std::fill(row, row + r.w, pixel);
    }
}

// Before a draw into r (clipped): the squares it touches that are still to be
// cleared are cleared now, except those it covers wholly with opaque pixels.
void SettlePending(const SDL_Rect& r, bool opaque) {
    auto& g = State();
    if (g.pendingCount == 0) return;
    Canvas& c = g.canvas;
    const int tx0 = r.x / TileSide, ty0 = r.y / TileSide;
    const int tx1 = (r.x + r.w - 1) / TileSide, ty1 = (r.y + r.h - 1) / TileSide;
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            uint8_t& pending = g.pending[static_cast<size_t>(ty) * g.tilesX + tx];
            if (pending == 0) continue;
            SDL_Rect tile{tx * TileSide, ty * TileSide, TileSide, TileSide};
            Clip(c, tile);
            const bool covered = opaque && r.x <= tile.x && r.y <= tile.y &&
                                 r.x + r.w >= tile.x + tile.w && r.y + r.h >= tile.y + tile.h;
            if (!covered) FillOpaque(c, tile, OpaqueBlack);
            pending = 0;
            --g.pendingCount;
        }
    }
}

}  // namespace

const Canvas& TheCanvas() { return State().canvas; }

void ResizeCanvas(int width, int height) {
    auto& g = State();
    if (g.canvas.width == width && g.canvas.height == height) return;
    g.canvas.width = std::max(width, 0);
    g.canvas.height = std::max(height, 0);
    g.own.assign(static_cast<size_t>(g.canvas.width) * g.canvas.height, OpaqueBlack);
    DrawIntoOwn();
    g.tilesX = (g.canvas.width + TileSide - 1) / TileSide;
    g.tilesY = (g.canvas.height + TileSide - 1) / TileSide;
    g.pending.assign(static_cast<size_t>(g.tilesX) * g.tilesY, 0);
    g.pendingCount = 0;
}

void DrawInto(uint32_t* pixels, int stride) {
    auto& g = State();
    g.canvas.pixels = pixels;
    g.canvas.stride = stride;
}

void DrawIntoOwn() {
    auto& g = State();
    g.canvas.pixels = g.own.data();
    g.canvas.stride = g.canvas.width;
}

void ClearCanvas(uint32_t colour) {
    auto& g = State();
    Canvas& c = g.canvas;
    FillOpaque(c, SDL_Rect{0, 0, c.width, c.height}, OpaqueBlack | (colour & 0xFFFFFF));
    std::fill(g.pending.begin(), g.pending.end(), 0);
    g.pendingCount = 0;
}

void PutPixmap(const Pixmap& pixmap, int x, int y) {
    Canvas& c = State().canvas;
    if (pixmap.pixels == nullptr || c.pixels == nullptr) return;
    SDL_Rect r{x, y, pixmap.width, pixmap.height};
    if (!Clip(c, r)) return;
    SettlePending(r, pixmap.opaque);
    const uint32_t* from =
        pixmap.pixels + static_cast<size_t>(r.y - y) * pixmap.stride + (r.x - x);
    uint32_t* to = c.pixels + static_cast<size_t>(r.y) * c.stride + r.x;
    for (int row = 0; row < r.h; ++row, from += pixmap.stride, to += c.stride) {
        if (pixmap.opaque) {
            std::memcpy(to, from, static_cast<size_t>(r.w) * sizeof(uint32_t));
        } else {
            BlendRow(to, from, r.w);
        }
    }
}

void FillCanvas(const SDL_Rect& rect, uint32_t colour, int alpha) {
    Canvas& c = State().canvas;
    SDL_Rect r = rect;
    if (alpha <= 0 || c.pixels == nullptr || !Clip(c, r)) return;
    alpha = std::min(alpha, 255);
    SettlePending(r, alpha == 255);
    if (alpha == 255) {
        FillOpaque(c, r, OpaqueBlack | (colour & 0xFFFFFF));
        return;
    }
    const auto a = static_cast<uint32_t>(alpha);
    const uint32_t pixel = a << 24 | Div255(((colour >> 16) & 0xFF) * a) << 16 |
                           Div255(((colour >> 8) & 0xFF) * a) << 8 | Div255((colour & 0xFF) * a);
    for (int y = r.y; y < r.y + r.h; ++y) {
        BlendRowWith(c.pixels + static_cast<size_t>(y) * c.stride + r.x, pixel, r.w);
    }
}

void BeginCanvasFrame() {
    auto& g = State();
    std::fill(g.pending.begin(), g.pending.end(), 1);
    g.pendingCount = static_cast<int>(g.pending.size());
}

void EndCanvasFrame() {
    auto& g = State();
    if (g.pendingCount == 0) return;
    Canvas& c = g.canvas;
    // Runs of squares side by side are cleared a pixel row at a time: a frame
    // that drew nothing clears the picture in one pass.
    for (int ty = 0; ty < g.tilesY; ++ty) {
        uint8_t* pending = g.pending.data() + static_cast<size_t>(ty) * g.tilesX;
        for (int tx = 0; tx < g.tilesX;) {
            if (pending[tx] == 0) {
                ++tx;
                continue;
            }
            const int first = tx;
            while (tx < g.tilesX && pending[tx] != 0) pending[tx++] = 0;
            SDL_Rect run{first * TileSide, ty * TileSide, (tx - first) * TileSide, TileSide};
            if (Clip(c, run)) FillOpaque(c, run, OpaqueBlack);
        }
    }
    g.pendingCount = 0;
}

}  // namespace kvx
