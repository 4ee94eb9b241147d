// frame_cache.cpp: frames made ready once per texture, frame, size, angle,
// mirror, alpha and tint, so that a draw is a copy or a plain blend.
//
// The game draws the same few looks over and over (tank trails at alpha 128,
// bullets at a handful of angles, the border strip mirrored, texts in three
// colours), so each look is worked out the first time it is drawn and kept.
// A frame drawn at its own size, unturned, untinted and at full alpha needs
// no preparing: it is put on the picture straight from the texture's
// premultiplied pixels.
#include "frame_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "texture.h"

namespace kvx {
namespace {

// The frames kept ready may hold this much pixel memory; past it they are
// all forgotten and made again as they are drawn.
constexpr size_t CacheBytesCap = 64u << 20;
constexpr double Pi = 3.14159265358979323846;

struct FrameKey {
    const kvx_texture* texture;
    int sx, sy, sw, sh;  // source rectangle
    int w, h;            // size drawn, whole pixels
    uint32_t angleBits;  // the angle in 0..360, as its float bits
    uint32_t colour;
    int alpha;
    bool mirror;
    bool operator==(const FrameKey&) const = default;
};

struct FrameKeyHash {
    size_t operator()(const FrameKey& k) const {
        uint64_t h = reinterpret_cast<uintptr_t>(k.texture);
        for (const int64_t v : {int64_t{k.sx}, int64_t{k.sy}, int64_t{k.sw}, int64_t{k.sh},
                                int64_t{k.w}, int64_t{k.h}, int64_t{k.angleBits},
                                int64_t{k.colour}, int64_t{k.alpha}, int64_t{k.mirror}}) {
            h = (h ^ static_cast<uint64_t>(v)) * 0x100000001B3ull;
        }
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// A frame made ready: premultiplied pixels, placed offsetX, offsetY from the
// whole-pixel corner of the target (turned frames grow past it).
struct Prepared {
    int offsetX = 0, offsetY = 0;
    int width = 0, height = 0;
    bool opaque = false;
    std::vector<uint32_t> pixels;
};

struct CacheState {
    std::unordered_map<FrameKey, Prepared, FrameKeyHash> frames;
    size_t bytes = 0;
};

CacheState& State() {
    static CacheState state;
    return state;
}

// Where each pixel drawn takes its source from, along one side, when a side
// of n source pixels is stretched to m, smoothly: the source pixel and the
// weight (0..128) of the next one, as SDL's smooth stretching steps (the
// first and last pixels drawn past the source's outer centres repeat the edge).
struct Tap {
    int index;
    uint32_t weight;
};

std::vector<Tap> SmoothTaps(int n, int m) {
    const int32_t step = static_cast<int32_t>((static_cast<uint32_t>(n) << 16) / static_cast<uint32_t>(m));
    // The first centre, half a step in, rounded as SDL rounds it, less half a pixel.
    int32_t position = static_cast<int32_t>((int64_t{step} * 0x8000 + 0x8000) >> 16) - 0x8000;
    std::vector<Tap> taps(m);
    for (int i = 0; i < m; ++i, position += step) {
        const int index = position < 0 ? -1 : static_cast<int>(static_cast<uint32_t>(position) >> 16);
        if (index < 0) {
            taps[i] = {0, 0};
        } else if (index > n - 2) {
            taps[i] = {n - 1, 0};
        } else {
            taps[i] = {index, (static_cast<uint32_t>(position) >> 9) & 0x7F};
        }
    }
    return taps;
}

// Two pixels mixed part by part: (128 - weight) of a and weight of b.
inline uint32_t Mix2(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t part = ((128 - weight) * ((a >> shift) & 0xFF) + weight * ((b >> shift) & 0xFF)) >> 7;
        out |= part << shift;
    }
    return out;
}

// The source rectangle stretched to w x h, the way SDL's software blitters
// stretch it: smoothly for textures loaded with linear filtering, else the
// nearest pixel; mirrored left to right when asked. Straight (not
// premultiplied) alpha.
std::vector<uint32_t> Stretch(const kvx_texture* t, const SDL_Rect& src, int w, int h,
                              bool mirror) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    const auto row = [&](int j) {
        return t->image.pixels.data() + static_cast<size_t>(src.y + j) * t->image.width + src.x;
    };
    if (t->linear && (w != src.w || h != src.h)) {
        const std::vector<Tap> across = SmoothTaps(src.w, w), down = SmoothTaps(src.h, h);
        for (int j = 0; j < h; ++j) {
            const uint32_t* upper = row(down[j].index);
            const uint32_t* lower = row(std::min(down[j].index + 1, src.h - 1));
            uint32_t* to = out.data() + static_cast<size_t>(j) * w;
            for (int i = 0; i < w; ++i) {
                const int a = across[i].index, b = std::min(a + 1, src.w - 1);
                const uint32_t left = Mix2(upper[a], lower[a], down[j].weight);
                const uint32_t right = Mix2(upper[b], lower[b], down[j].weight);
                to[mirror ? w - 1 - i : i] = Mix2(left, right, across[i].weight);
            }
        }
        return out;
    }
    const uint32_t stepX = (static_cast<uint32_t>(src.w) << 16) / static_cast<uint32_t>(w);
    const uint32_t stepY = (static_cast<uint32_t>(src.h) << 16) / static_cast<uint32_t>(h);
    std::vector<int> columns(w);
    for (int i = 0; i < w; ++i) {
        const int from = static_cast<int>((stepX / 2 + stepX * static_cast<uint32_t>(i)) >> 16);
        columns[mirror ? w - 1 - i : i] = std::min(from, src.w - 1);
    }
    for (int j = 0; j < h; ++j) {
        const int from = static_cast<int>((stepY / 2 + stepY * static_cast<uint32_t>(j)) >> 16);
        const uint32_t* source = row(std::min(from, src.h - 1));
        uint32_t* to = out.data() + static_cast<size_t>(j) * w;
        for (int i = 0; i < w; ++i) to[i] = source[columns[i]];
    }
    return out;
}

// The pixel of a w x h picture at column i, row j; transparent outside.
inline uint32_t At(const std::vector<uint32_t>& p, int w, int h, int i, int j) {
    return i < 0 || j < 0 || i >= w || j >= h ? 0 : p[static_cast<size_t>(j) * w + i];
}

// Four pixels mixed part by part with weights fx, fy (straight alpha, as
// SDL's smooth turning mixes them).
uint32_t Mix(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, double fx, double fy) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double top = ((p00 >> shift) & 0xFF) * (1 - fx) + ((p10 >> shift) & 0xFF) * fx;
        const double bottom = ((p01 >> shift) & 0xFF) * (1 - fx) + ((p11 >> shift) & 0xFF) * fx;
        const auto part = static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy));
        out |= std::min<uint32_t>(part, 255) << shift;
    }
    return out;
}

// A w x h picture turned degrees clockwise about its centre, into the
// smallest box holding it; the box's corner relative to the picture's goes
// to prepared's offset. Quarter turns move whole pixels; other angles are
// mixed from the four nearest pixels when smooth.
std::vector<uint32_t> Turn(const std::vector<uint32_t>& p, int w, int h, double degrees,
                           bool smooth, Prepared& prepared) {
    double c = std::cos(degrees * Pi / 180), s = std::sin(degrees * Pi / 180);
    const bool quarter = std::fmod(degrees, 90.0) == 0;
    if (quarter) {
        c = std::round(c);
        s = std::round(s);
    }
    constexpr double Slack = 1e-6;
    const int boxW = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - Slack));
    const int boxH = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - Slack));
    const double cx = w / 2.0, cy = h / 2.0;
    prepared.offsetX = static_cast<int>(std::floor(cx - boxW / 2.0 + Slack));
    prepared.offsetY = static_cast<int>(std::floor(cy - boxH / 2.0 + Slack));
    prepared.width = boxW;
    prepared.height = boxH;
    std::vector<uint32_t> out(static_cast<size_t>(boxW) * boxH);
    for (int j = 0; j < boxH; ++j) {
        const double py = prepared.offsetY + j + 0.5 - cy;
        for (int i = 0; i < boxW; ++i) {
            const double px = prepared.offsetX + i + 0.5 - cx;
            // Where this pixel's centre was before the turn.
            const double u = px * c + py * s + cx, v = -px * s + py * c + cy;
            uint32_t pixel = 0;
            if (quarter || !smooth) {
                pixel = At(p, w, h, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
            } else {
                const double su = u - 0.5, sv = v - 0.5;
                const int i0 = static_cast<int>(std::floor(su)), j0 = static_cast<int>(std::floor(sv));
                pixel = Mix(At(p, w, h, i0, j0), At(p, w, h, i0 + 1, j0), At(p, w, h, i0, j0 + 1),
                            At(p, w, h, i0 + 1, j0 + 1), su - i0, sv - j0);
            }
            out[static_cast<size_t>(j) * boxW + i] = pixel;
        }
    }
    return out;
}

// Tint and alpha applied, then the colour parts premultiplied, in the order
// and with the rounding of SDL's tinted blend.
void TintAndPremultiply(std::vector<uint32_t>& pixels, uint32_t colour, int alpha, bool& opaque) {
    const uint32_t tr = (colour >> 16) & 0xFF, tg = (colour >> 8) & 0xFF, tb = colour & 0xFF;
    const auto ta = static_cast<uint32_t>(alpha);
    opaque = true;
    for (uint32_t& p : pixels) {
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, a = p >> 24;
        if (colour != 0xFFFFFF) {
            r = r * tr / 255;
            g = g * tg / 255;
            b = b * tb / 255;
        }
        if (ta != 255) a = a * ta / 255;
        if (a < 255) {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
            opaque = false;
        }
        p = a << 24 | r << 16 | g << 8 | b;
    }
}

Prepared Make(const DrawCommand& command, const SDL_Rect& src, int w, int h, double degrees) {
    Prepared prepared;
    prepared.width = w;
    prepared.height = h;
    prepared.pixels = Stretch(command.texture, src, w, h, command.mirror);
    if (degrees != 0) {
        prepared.pixels =
            Turn(prepared.pixels, w, h, degrees, command.texture->linear, prepared);
    }
    TintAndPremultiply(prepared.pixels, command.colour, command.alpha, prepared.opaque);
    return prepared;
}

}  // namespace

bool PrepareFrame(const DrawCommand& command, Placed& placed) {
    const kvx_texture* t = command.texture;
    if (t == nullptr || command.alpha <= 0) return false;
    // Whole pixels, each cut down on its own, as SDL's software renderer takes them.
    const int x = static_cast<int>(command.target.x), y = static_cast<int>(command.target.y);
    const int w = static_cast<int>(command.target.w), h = static_cast<int>(command.target.h);
    SDL_Rect src = command.source;
    const SDL_Rect whole{0, 0, t->image.width, t->image.height};
    if (w <= 0 || h <= 0 || !SDL_IntersectRect(&src, &whole, &src)) return false;
    double degrees = std::fmod(static_cast<double>(command.angle), 360.0);
    if (degrees < 0) degrees += 360;
    if (!std::isfinite(degrees)) degrees = 0;
    const int alpha = std::min(command.alpha, 255);
    const uint32_t colour = command.colour & 0xFFFFFF;

    if (degrees == 0 && !command.mirror && w == src.w && h == src.h && alpha == 255 &&
        colour == 0xFFFFFF) {
        placed.pixmap = Pixmap{t->premultiplied.data() + static_cast<size_t>(src.y) * whole.w + src.x,
                               w, h, whole.w, t->opaque};
        placed.x = x;
        placed.y = y;
        return true;
    }

    auto& g = State();
    const auto angle = static_cast<float>(degrees);
    uint32_t angleBits = 0;
    std::memcpy(&angleBits, &angle, sizeof angleBits);
    const FrameKey key{t, src.x, src.y, src.w, src.h, w, h, angleBits, colour, alpha,
                       command.mirror};
    auto found = g.frames.find(key);
    if (found == g.frames.end()) {
        try {
            Prepared made = Make(command, src, w, h, degrees);
            const size_t bytes = made.pixels.size() * sizeof(uint32_t);
            if (g.bytes + bytes > CacheBytesCap) ForgetPreparedFrames();
            g.bytes += bytes;
            found = g.frames.emplace(key, std::move(made)).first;
        } catch (const std::bad_alloc&) {
            ForgetPreparedFrames();
            return false;
        }
    }
    const Prepared& p = found->second;
    placed.pixmap = Pixmap{p.pixels.data(), p.width, p.height, p.width, p.opaque};
    placed.x = x + p.offsetX;
    placed.y = y + p.offsetY;
    return true;
}

void ForgetPreparedFrames() {
    auto& g = State();
    g.frames.clear();
    g.bytes = 0;
}

size_t PreparedFrameCount() { return State().frames.size(); }

}  // namespace kvx
