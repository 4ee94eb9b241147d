// huge_png.cpp: writes a small, well-formed PNG file whose header claims a
// picture of the given size (100000 x 100000 by default). Its header chunk and
// checksums are valid, so a decoder gets as far as reading the size; the image
// data holds a few rows only.
//   huge_png OUT.png [WIDTH HEIGHT]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/png_io.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: huge_png OUT.png [WIDTH HEIGHT]\n");
        return 2;
    }
    const uint32_t width = argc == 4 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 100000;
    const uint32_t height = argc == 4 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : 100000;

    // Two rows of transparent pixels: filter byte 0, then width x 4 zero bytes.
    const std::vector<uint8_t> rows(2 * (size_t(width) * 4 + 1), 0);
    const std::vector<uint8_t> png = testio::PngClaimingSize(width, height, rows);
    if (png.empty()) return 1;
    if (!testio::WriteFileBytes(argv[1], png)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
