// huge_png.cpp: writes a small, well-formed PNG file whose header claims a
// picture of the given size (100000 x 100000 by default). Its header chunk and
// checksums are valid, so a decoder gets as far as reading the size; the image
// data holds a few rows only.
//   huge_png OUT.png [WIDTH HEIGHT]
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// One chunk: length, type, data, CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian32(out, uint32_t(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: huge_png OUT.png [WIDTH HEIGHT]\n");
        return 2;
    }
    const uint32_t width = argc == 4 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 100000;
    const uint32_t height = argc == 4 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : 100000;

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian32(header, width);
    PutBigEndian32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);

    // Two rows of transparent pixels: filter byte 0, then width x 4 zero bytes.
    std::vector<uint8_t> rows(2 * (size_t(width) * 4 + 1), 0);
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, rows.data(), uLong(rows.size())) != Z_OK) return 1;
    packed.resize(packedSize);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});

    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
