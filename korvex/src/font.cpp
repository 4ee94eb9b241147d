// font.cpp: reading the font file (engine.pak) into a font: header, PNG
// pages and glyph records, each field checked before it is trusted.
#include "font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "engine_internal.h"

namespace kvx {
namespace {

constexpr size_t kHeaderSize = 16;
// A 4-byte code followed by eight 2-byte fields, 4 + 8 * 2 = 20; the offsets in ParseInto must
// change with it.
constexpr size_t kGlyphRecordSize = 20;
constexpr uint32_t kMaxGlyphs = 65536;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

// Puts the value together byte by byte, low byte first, so neither the alignment of p nor the
// host's byte order matters: 34 12 gives 0x1234. The caller must have checked that both bytes
// exist.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t ReadI16(const uint8_t* p) {
    return static_cast<int16_t>(ReadU16(p));
}

uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened before its shift, since a top byte of 128 or more moved up 24 places
    // would not fit a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Always returns false, so a failed check can set the reason and leave in one statement. Both
// values travel as unsigned long, so formats must use %lu or %lX; a format may use fewer than two.
bool Fail(std::string& reason, const char* format, unsigned long a = 0, unsigned long b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    reason = text;
    return false;
}

// Checks run from cheap to costly: header, page lengths, glyph records, and only then the PNG
// decoding. On failure out may be half filled; ParseFont clears it.
bool ParseInto(const uint8_t* data, size_t size, FontFile& out, std::string& reason) {
    if (data == nullptr || size < kHeaderSize) {
        return Fail(reason, "%lu bytes, shorter than the 16-byte header", data ? size : 0);
    }
    if (std::memcmp(data, KVX_FONT_MAGIC, 4) != 0) {
        return Fail(reason, "no \"KVXF\" mark at the start");
    }
    unsigned version = ReadU16(data + 4);
    if (version != KVX_FONT_VERSION) {
        return Fail(reason, "version %lu, only version %lu is read", version, KVX_FONT_VERSION);
    }
    unsigned pageCount = ReadU16(data + 6);
    if (pageCount < 1 || pageCount > kMaxFontPages) {
        return Fail(reason, "%lu pages, 1 to %lu allowed", pageCount, kMaxFontPages);
    }
    out.lineHeight = ReadU16(data + 8);
    out.baseLine = ReadU16(data + 10);
    if (out.lineHeight < 1) return Fail(reason, "line height 0");
    if (out.baseLine > out.lineHeight) {
        return Fail(reason, "base line %lu lies below a line %lu high", out.baseLine,
                    out.lineHeight);
    }
    uint32_t glyphCount = ReadU32(data + 12);
    if (glyphCount < 1 || glyphCount > kMaxGlyphs) {
        return Fail(reason, "%lu glyphs, 1 to %lu allowed", glyphCount, kMaxGlyphs);
    }

    // Where each page's PNG lies; decoded only once the whole layout holds.
    size_t pos = kHeaderSize;
    size_t pageStart[kMaxFontPages];
    size_t pageLength[kMaxFontPages];
    for (unsigned i = 0; i < pageCount; ++i) {
        // pos never passes size, so size - pos cannot wrap below zero. The checks compare against
        // what is left rather than adding to pos, which a huge length could overflow. With 80
        // bytes left, a length of 90 is refused as 10 past the end.
        if (size - pos < 4) return Fail(reason, "page %lu: its length lies past the end", i);
        uint32_t length = ReadU32(data + pos);
        pos += 4;
        if (length > size - pos) {
            return Fail(reason, "page %lu: %lu bytes of image past the end", i,
                        length - (size - pos));
        }
        pageStart[i] = pos;
        pageLength[i] = length;
        pos += length;
    }

    size_t tableSize = static_cast<size_t>(glyphCount) * kGlyphRecordSize;
    // The table must fill the rest of the data exactly, so both a cut-off file and trailing bytes
    // are refused. For 95 glyphs that is 1900 bytes. This also bounds every record read below, and
    // comes before the resize so that a false count allocates nothing.
    if (size - pos != tableSize) {
        return Fail(reason, "glyph table of %lu bytes where %lu are expected", size - pos,
                    tableSize);
    }
    out.glyphs.resize(glyphCount);
    for (uint32_t i = 0; i < glyphCount; ++i) {
        const uint8_t* r = data + pos + i * kGlyphRecordSize;
        Glyph& g = out.glyphs[i];
        g.code = ReadU32(r);
        g.page = ReadU16(r + 4);
        g.x = ReadU16(r + 6);
        g.y = ReadU16(r + 8);
        g.width = ReadU16(r + 10);
        g.height = ReadU16(r + 12);
        g.offsetX = ReadI16(r + 14);
        g.offsetY = ReadI16(r + 16);
        g.advance = ReadI16(r + 18);
        if (g.code > kLastCodePoint) {
            return Fail(reason, "glyph %lu: code point 0x%lX is not a character", i, g.code);
        }
        // Strictly rising codes rule out duplicates and give the order that FindGlyph's binary
        // search and the ASCII table's early stop rely on.
        if (i > 0 && g.code <= out.glyphs[i - 1].code) {
            return Fail(reason, "glyph %lu: code point 0x%lX out of order", i, g.code);
        }
        // Makes the later lookup of out.pages by this number stay in range.
        if (g.page >= pageCount) {
            return Fail(reason, "glyph %lu: page %lu does not exist", i, g.page);
        }
    }

    out.pages.resize(pageCount);
    for (unsigned i = 0; i < pageCount; ++i) {
        std::string why;
        if (!DecodePng(data + pageStart[i], pageLength[i], out.pages[i], why)) {
            reason = "page " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    for (const Glyph& g : out.glyphs) {
        const Image& page = out.pages[g.page];
        // Waits for decoding because page sizes are known only then. The 16-bit fields are added
        // as int, so the sums cannot wrap. On a page 256 wide, x 246 with width 10 just fits; x
        // 250 does not.
        if (g.x + g.width > page.width || g.y + g.height > page.height) {
            return Fail(reason, "glyph of code point 0x%lX lies outside its page %lu", g.code,
                        g.page);
        }
    }
    return true;
}

// Every font ever made; like textures they live as long as the engine.
std::vector<FontRecord*>& AllFonts() {
    // Allocated and never deleted, so no destructor runs at exit and the records stay reachable
    // until the process ends.
    static auto* fonts = new std::vector<FontRecord*>;
    return *fonts;
}

}  // namespace

bool ParseFont(const uint8_t* data, size_t size, FontFile& out, std::string& reason) {
    out = FontFile{};
    bool ok = false;
    try {
        ok = ParseInto(data, size, out, reason);
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
    }
    if (!ok) out = FontFile{};
    return ok;
}

const FontInfo* InfoOf(const kvx_font* font) {
    // The cast holds only while font is the first member of FontRecord and the pointer came from
    // font_LoadFromMemory.
    return font != nullptr ? reinterpret_cast<const FontRecord*>(font)->info : nullptr;
}

const Glyph* FindGlyph(const FontInfo& info, uint32_t code) {
    if (code < 128) return info.ascii[code] >= 0 ? &info.glyphs[info.ascii[code]] : nullptr;
    auto it = std::lower_bound(info.glyphs.begin(), info.glyphs.end(), code,
                               [](const Glyph& g, uint32_t c) { return g.code < c; });
    // The search stops at the first code not below the wanted one, which may be a different glyph:
    // with 233 and 8364 present, 234 lands on 8364 and gives null. The pointer returned points
    // into info.glyphs.
    return it != info.glyphs.end() && it->code == code ? &*it : nullptr;
}

}  // namespace kvx

extern "C" kvx_font* font_LoadFromMemory(kvx_memory* mem) {
    if (mem == nullptr || mem->Memory == nullptr || mem->Size == 0) {
        kvx::Log("font not loaded: the memory file is empty");
        return nullptr;
    }
    kvx::FontFile file;
    std::string reason;
    if (!kvx::ParseFont(mem->Memory, mem->Size, file, reason)) {
        kvx::Log("font not loaded: %s", reason.c_str());
        return nullptr;
    }
    auto* info = new (std::nothrow) kvx::FontInfo;
    auto* record = new (std::nothrow) kvx::FontRecord;
    bool listed = false;
    // The record is listed before anything is filled in, so a failure here has only these two
    // blocks to undo; deleting a null one does nothing.
    if (info != nullptr && record != nullptr) {
        try {
            kvx::AllFonts().push_back(record);
            listed = true;
        } catch (const std::bad_alloc&) {
        }
    }
    if (!listed) {
        delete info;
        delete record;
        kvx::Log("font not loaded: out of memory");
        return nullptr;
    }
    info->lineHeight = file.lineHeight;
    info->baseLine = file.baseLine;
    info->glyphs = std::move(file.glyphs);
    // Index 0 is a real glyph, so missing codes need -1, set before the loop fills in those
    // present.
    std::fill(std::begin(info->ascii), std::end(info->ascii), -1);
    for (size_t i = 0; i < info->glyphs.size() && info->glyphs[i].code < 128; ++i) {
        info->ascii[info->glyphs[i].code] = static_cast<int32_t>(i);
    }
    int pageCount = static_cast<int>(file.pages.size());
    for (int i = 0; i < pageCount; ++i) {
        // Linear, so text drawn at twice its size stays smooth.
        info->pages[i] =
            kvx::CreateTexture(std::move(file.pages[i]), KVX_TEX_LINEAR | KVX_TEX_CLAMP);
        // A page that got no texture does not fail the font: its slot stays null and Count still
        // includes it, so users of Pages must allow for null entries.
        if (info->pages[i] == nullptr) kvx::Log("font page %d: out of memory", i);
    }
    record->font.Count = pageCount;
    record->font.Pages = info->pages;
    record->info = info;
    return &record->font;
}
