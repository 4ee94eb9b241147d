// png_test_io.cpp: PNG decoding (libpng) for the asset tests; their small
// images come from the tests' shared writer (test_files.h).
#include "png_test_io.h"

#include <algorithm>
#include <csetjmp>
#include <fstream>
#include <iterator>
#include <png.h>

#include "test_files.h"

namespace {

// DecodePng has libpng read an image from memory: ReadFromSpan hands out the bytes, and ReadState
// remembers how far it has got. An error in libpng or in ReadFromSpan jumps back to the setjmp in
// DecodePng, which frees the libpng structures and returns false. The other two functions supply
// bytes, from the shared writer or from a file.
struct ReadState {
    std::span<const uint8_t> Bytes;
    size_t Position = 0;
};

void ReadFromSpan(png_structp png, png_bytep out, png_size_t length)
{
    auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
    // Position never passes the size, so the subtraction cannot wrap. png_error does not return,
    // so the copy below runs only when enough bytes are left.
    if (s->Bytes.size() - s->Position < length)
        png_error(png, "read past the end of the image");
    std::copy_n(s->Bytes.begin() + long(s->Position), length, out);
    s->Position += length;
}

void Silent(png_structp, png_const_charp) {}

} // namespace

bool DecodePng(std::span<const uint8_t> bytes, TestImage& image, std::string& error)
{
    // The size is tested first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "no PNG signature";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Silent);
    png_infop info = png_create_info_struct(png);
    ReadState state{bytes};
    // Declared before setjmp, so a jump back does not skip the vector's destructor.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "libpng refused the image";
        return false;
    }
    png_set_read_fn(png, &state, ReadFromSpan);
    png_read_info(png, info);
    // Whatever the stored format, read back 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Has to follow the transformations above, so that rows come out as four bytes per pixel, the
    // layout Rgba is sized for.
    png_read_update_info(png, info);
    image.Width = int(png_get_image_width(png, info));
    image.Height = int(png_get_image_height(png, info));
    image.Rgba.assign(size_t(image.Width) * size_t(image.Height) * 4, 0);
    // The row pointers lead into image.Rgba, which must not be resized until reading is done.
    rows.resize(size_t(image.Height));
    for (int y = 0; y < image.Height; ++y)
        rows[size_t(y)] = image.Rgba.data() + size_t(y) * size_t(image.Width) * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::vector<uint8_t> EncodeTestPng(int width, int height, uint32_t rgba)
{
    const std::string png = TinyPng(width, height, rgba);
    return std::vector<uint8_t>(png.begin(), png.end());
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
