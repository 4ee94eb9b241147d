// pack_reader.cpp: walks the lengths of a pack buffer and checks each entry
// is a PNG. Kept free of other libraries so a fuzz target can call it alone.
#include "pack_reader.h"

namespace pack {

namespace {

// The 8 bytes that open a PNG file; PngSize compares them one by one.
constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Widening each byte to uint32_t before shifting keeps a top byte of 0x80 or more out of the sign
// bit of an int. PNG stores its numbers high byte first: 00 00 00 0D gives 13.
uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t ReadLittleEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

// The least size is 33 bytes: 8 of signature, 8 for the chunk's length and type, 13 of header data
// and 4 of checksum. The checksum is not compared and the image data is not looked at. On an early
// refusal width and height keep the caller's values.
bool PngSize(std::span<const uint8_t> png, uint32_t& width, uint32_t& height)
{
    // Signature, then the header chunk: length 13, type "IHDR", width, height.
    if (png.size() < 8 + 8 + 13 + 4)
        return false;
    for (size_t i = 0; i < 8; ++i)
        if (png[i] != PngSignature[i])
            return false;
    const uint8_t* chunk = png.data() + 8;
    if (ReadBigEndian32(chunk) != 13 || chunk[4] != 'I' || chunk[5] != 'H' || chunk[6] != 'D' ||
        chunk[7] != 'R')
        return false;
    width = ReadBigEndian32(chunk + 8);
    height = ReadBigEndian32(chunk + 12);
    return width > 0 && height > 0;
}

// An empty buffer succeeds with no entries, so a caller that needs at least one must check that
// itself. After a failure, entries still holds those found before the fault.
bool ParsePack(std::span<const uint8_t> data, std::vector<PackEntry>& entries, std::string& error)
{
    entries.clear();
    size_t pos = 0;
    while (pos < data.size()) {
        const size_t number = entries.size() + 1;
        const size_t left = data.size() - pos;
        if (left < 4) {
            error = "entry " + std::to_string(number) + ": only " + std::to_string(left) +
                    " byte(s) after entry " + std::to_string(number - 1) +
                    ", too few for a length (truncated pack)";
            return false;
        }
        const uint32_t length = ReadLittleEndian32(data.data() + pos);
        pos += 4;
        // Comparing with the bytes left, rather than adding length to pos, cannot overflow. In a
        // 10-byte buffer with pos at 4, a length of 7 is more than the 6 left and is refused.
        if (length > data.size() - pos) {
            error = "entry " + std::to_string(number) + ": length " + std::to_string(length) +
                    " at offset " + std::to_string(pos - 4) + " runs past the end of the pack (" +
                    std::to_string(data.size() - pos) + " byte(s) left)";
            return false;
        }
        PackEntry entry{pos, length};
        uint32_t w = 0, h = 0;
        // This also turns away a zero length, since PngSize needs 33 bytes.
        if (!PngSize(EntryBytes(data, entry), w, h)) {
            error = "entry " + std::to_string(number) + ": " + std::to_string(length) +
                    " byte(s) that are not a PNG image";
            return false;
        }
        entries.push_back(entry);
        pos += length;
    }
    return true;
}

} // namespace pack
