// png_image.cpp: the screenshots' RGB pictures, read and written through the
// tests' PNG library.
#include "png_image.h"

#include <algorithm>

#include "tests/support/png_io.h"

namespace shot {

namespace {

// ReadPng compares these eight bytes before decoding, so a file of another kind gets its own
// message instead of the one for damaged data.
const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

} // namespace

Image MakeImage(int width, int height, uint32_t colour)
{
    Image image;
    image.width = width;
    image.height = height;
    // Widening to size_t before multiplying keeps the byte count of a large picture from
    // overflowing int.
    image.rgb.resize(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
        // Each cast keeps the low eight bits: 0x123456 is stored as 0x12, 0x34, 0x56.
        image.rgb[i] = uint8_t(colour >> 16);
        image.rgb[i + 1] = uint8_t(colour >> 8);
        image.rgb[i + 2] = uint8_t(colour);
    }
    return image;
}

bool ReadPng(const std::string& path, Image& image, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!testio::ReadFileBytes(path, bytes)) {
        error = "cannot open " + path;
        return false;
    }
    // The length test must come first, because std::equal reads eight bytes however short the file
    // is.
    if (bytes.size() < 8 || !std::equal(Signature, Signature + 8, bytes.begin())) {
        error = path + " is not a PNG file";
        return false;
    }
    testio::TestImage decoded;
    if (!testio::DecodePng(bytes, decoded, error)) {
        error = path + ": damaged PNG data";
        return false;
    }
    // Every format becomes 8-bit RGB: the alpha is dropped.
    Image result;
    result.width = decoded.Width;
    result.height = decoded.Height;
    result.rgb.resize(size_t(result.width) * size_t(result.height) * 3);
    // i steps over four-byte RGBA pixels and o over three-byte RGB ones.
    for (size_t i = 0, o = 0; o < result.rgb.size(); i += 4, o += 3)
        std::copy_n(decoded.Rgba.begin() + long(i), 3, result.rgb.begin() + long(o));
    // The caller's picture is replaced only here, so a failed read leaves it as it was.
    image = std::move(result);
    return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error, int compression)
{
    // The buffer must match the dimensions exactly: 2 x 2 pixels need 12 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != size_t(image.width) * size_t(image.height) * 3) {
        error = "picture has no pixels or the wrong size";
        return false;
    }
    const std::vector<uint8_t> png = testio::EncodeRgbPng(image.width, image.height, image.rgb, compression);
    if (png.empty()) {
        error = "libpng: writing " + path + " failed";
        return false;
    }
    if (!testio::WriteFileBytes(path, png)) {
        error = "writing " + path + " failed";
        return false;
    }
    return true;
}

} // namespace shot
