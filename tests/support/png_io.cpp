// png_io.cpp: libpng round trips and hand-made PNG chunks for the tests.
#include "png_io.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <fstream>
#include <iterator>

namespace testio {

namespace {

// Encodes pixels to PNG in memory, decodes PNG bytes to 8-bit RGBA, assembles PNGs whose header
// may disagree with their pixel data, and reads and writes whole files. Encoding and decoding go
// through libpng, whose callbacks move bytes to a vector or from a span with a read position. The
// hand-made PNGs skip libpng and use zlib directly, so no check on the claimed size gets in the
// way. Libpng errors jump back to the setjmp in the running function, which frees the libpng
// structs and reports failure.
struct ReadState {
    std::span<const uint8_t> Bytes;
    size_t Position = 0;
};

// Libpng expects exactly the requested bytes or an error. With 10 bytes and Position 8, a request
// for 4 finds only 2 left, and png_error jumps away before anything is copied.
void ReadFromSpan(png_structp png, png_bytep out, png_size_t length)
{
    auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
    if (s->Bytes.size() - s->Position < length)
        png_error(png, "read past the end of the image");
    std::copy_n(s->Bytes.begin() + long(s->Position), length, out);
    s->Position += length;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Takes libpng's warnings only; errors still go to its default handler and the setjmp.
void Silent(png_structp, png_const_charp) {}

// No picture the tests read is wider or taller than this.
constexpr png_uint_32 MaxDecodedSide = 16384;

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// One chunk: length, type, data, CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char* type, std::span<const uint8_t> data)
{
    PutBigEndian32(out, uint32_t(data.size()));
    // Marks where the type starts, because the CRC leaves out the length field before it.
    const size_t typed = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, uint32_t(crc32(0, out.data() + typed, uInt(out.size() - typed))));
}

// Encodes 8-bit pixels of the given PNG colour type and channel count.
std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> pixels, int colourType,
                            size_t channels, int compression)
{
    // The exact size match keeps every row pointer below inside the pixels.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * channels)
        return {};
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * size_t(width) * channels;
    // A libpng error in any later call lands here. The vectors are built before this point, so the
    // jump skips no constructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, NoFlush);
    png_set_compression_level(png, compression);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba)
{
    return Encode(width, height, rgba, PNG_COLOR_TYPE_RGBA, 4, Z_DEFAULT_COMPRESSION);
}

std::vector<uint8_t> EncodeRgbPng(int width, int height, std::span<const uint8_t> rgb, int compression)
{
    return Encode(width, height, rgb, PNG_COLOR_TYPE_RGB, 3, compression);
}

// The colour is packed as 0xRRGGBBAA: for 0xFF000080 the shifts 24, 16, 8 and 0 give FF, 00, 00,
// 80, which is half-transparent red.
std::vector<uint8_t> SolidPng(int width, int height, uint32_t rgba)
{
    if (width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(rgba >> (24 - 8 * (i % 4)));
    return EncodePng(width, height, pixels);
}

// Rows are compressed as given and never compared with width and height. For a picture that
// decodes, the caller must put a filter byte before each row's pixels.
std::vector<uint8_t> PngClaimingSize(uint32_t width, uint32_t height, std::span<const uint8_t> rows)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian32(header, width);
    PutBigEndian32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    // Starts as the worst-case capacity; compress overwrites it with the real size, which the
    // resize then trims to.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, rows.data(), uLong(rows.size())) != Z_OK)
        return {};
    packed.resize(packedSize);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

// The error text is set only on failure. A failure after the header is read can leave image with a
// new size and partly filled pixels.
bool DecodePng(std::span<const uint8_t> bytes, TestImage& image, std::string& error)
{
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "no PNG signature";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Silent);
    png_infop info = png_create_info_struct(png);
    ReadState state{bytes};
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "libpng refused the image";
        return false;
    }
    png_set_read_fn(png, &state, ReadFromSpan);
    // A header claiming a huge picture is refused before any memory is taken for it.
    png_set_user_limits(png, MaxDecodedSide, MaxDecodedSide);
    png_read_info(png, info);
    // Whatever the stored format, read back 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds opaque alpha only where expanding left no alpha channel, so stored transparency
    // survives.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Must come before png_read_update_info, so that png_read_image can merge the passes of an
    // interlaced picture.
    png_set_interlace_handling(png);
    // Puts the conversions requested above into effect; the four bytes per pixel used below rely
    // on them.
    png_read_update_info(png, info);
    image.Width = int(png_get_image_width(png, info));
    image.Height = int(png_get_image_height(png, info));
    image.Rgba.assign(size_t(image.Width) * size_t(image.Height) * 4, 0);
    rows.resize(size_t(image.Height));
    for (int y = 0; y < image.Height; ++y)
        rows[size_t(y)] = image.Rgba.data() + size_t(y) * size_t(image.Width) * 4;
    png_read_image(png, rows.data());
    // Reads on through the closing chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// A file that cannot be opened gives an empty vector, just like an empty file; the overload below
// tells them apart.
std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Leaves bytes untouched when the file cannot be opened.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffered bytes, so a write that fails only then still shows in good().
    out.close();
    return out.good();
}

} // namespace testio
