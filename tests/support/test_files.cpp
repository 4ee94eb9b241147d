// test_files.cpp: small PNG images written with stored (uncompressed) deflate,
// enough for tiny images and free of any library, and the pack's length-prefixed
// entries written and read back.
#include "test_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace {

uint32_t Crc32(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, uint32_t(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// zlib stream of stored blocks (at most 65535 bytes each).
std::string StoredZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    do {
        size_t length = std::min<size_t>(raw.size() - at, 65535);
        bool last = at + length == raw.size();
        out += char(last ? 1 : 0);
        out += char(length & 0xFF);
        out += char(length >> 8);
        out += char(~length & 0xFF);
        out += char((~length >> 8) & 0xFF);
        out += raw.substr(at, length);
        at += length;
    } while (at < raw.size());
    PutBigEndian(out, Adler32(raw));
    return out;
}

}  // namespace

std::string TinyPng(int width, int height, uint32_t rgba) {
    std::string header;
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header, uint32_t(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    std::string pixel;
    PutBigEndian(pixel, rgba);
    std::string raw;
    for (int y = 0; y < height; y++) {
        raw += '\0';  // filter: none
        for (int x = 0; x < width; x++) raw += pixel;
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", "");
    return png;
}

std::string PackOf(const std::vector<std::string>& entries) {
    std::string bytes;
    for (const auto& entry : entries) {
        const uint32_t length = uint32_t(entry.size());
        for (int shift = 0; shift < 32; shift += 8) bytes += char(length >> shift & 0xFF);
        bytes += entry;
    }
    return bytes;
}

std::vector<std::string> EntriesOf(const std::string& pack, std::string* fault) {
    std::vector<std::string> entries;
    size_t at = 0;
    while (at + 4 <= pack.size()) {
        uint32_t length = 0;
        for (int i = 0; i < 4; i++) length |= uint32_t(uint8_t(pack[at + size_t(i)])) << (8 * i);
        at += 4;
        if (length > pack.size() - at) {
            if (fault) *fault = "entry " + std::to_string(entries.size() + 1) + " runs past the end";
            return entries;
        }
        entries.push_back(pack.substr(at, length));
        at += length;
    }
    if (at != pack.size() && fault) *fault = "a partial length after the last entry";
    return entries;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
