// png_writer.cpp: libpng encoding into a byte buffer.
#include "png_writer.h"

#include <png.h>
#include <stdexcept>

namespace art {

namespace {

// libpng calls this for each piece of output; the io pointer is the vector handed to
// png_set_write_fn.
void AppendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing to flush in memory, but a null callback would make libpng use its default, which treats
// the io pointer as a FILE.
void NoFlush(png_structp) {}

} // namespace

std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba)
{
    // The sides are widened to size_t before multiplying, so the product isn't computed in int.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        throw std::runtime_error("EncodePngRgba: pixel buffer does not match the size");
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Reached when either struct failed; no info exists in both cases, so only png is passed.
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng: out of memory");
    }
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = rgba.data() + size_t(y) * size_t(width) * 4;
    // libpng reports errors by jumping back here, which runs no destructors. The vectors are
    // therefore built before this point, and the throw releases them normally.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng: encoding failed");
    }
    png_set_write_fn(png, &out, AppendToBuffer, NoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A surface without width or height ends in the exception from EncodePngRgba.
std::vector<uint8_t> EncodePng(cairo_surface_t* surface)
{
    // Completes pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, since cairo may pad them beyond width * 4 bytes.
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            // Cairo keeps native-endian ARGB with the colour premultiplied by alpha.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = 0, g = 0, b = 0;
            // Fully transparent pixels stay black, which also avoids dividing by zero. Otherwise
            // adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            if (a > 0) {
                r = (((p >> 16) & 0xFF) * 255 + a / 2) / a;
                g = (((p >> 8) & 0xFF) * 255 + a / 2) / a;
                b = ((p & 0xFF) * 255 + a / 2) / a;
            }
            // Tested after the division, because half-transparent magenta is stored as 128, 0, 128
            // and only becomes 255, 0, 255 here.
            if (r == 0xFF && g == 0 && b == 0xFF)
                g = 1;
            uint8_t* o = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // A channel stored larger than its alpha comes out above 255, and the cast alone would
            // wrap it.
            o[0] = uint8_t(r > 255 ? 255 : r);
            o[1] = uint8_t(g > 255 ? 255 : g);
            o[2] = uint8_t(b > 255 ? 255 : b);
            o[3] = uint8_t(a);
        }
    }
    return EncodePngRgba(width, height, rgba);
}

} // namespace art
