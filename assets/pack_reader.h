// pack_reader.h: reading the game's texture pack (data.pak) from a byte buffer.
//
// The pack is a plain sequence of entries, numbered from 1: a 4-byte
// little-endian unsigned length, then that many bytes of one PNG image.
// There is no header and nothing follows the last entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pack {

// Where one entry's image lies inside the pack buffer.
struct PackEntry {
    size_t Offset = 0;   // first byte of the image (after its length)
    uint32_t Length = 0; // bytes of the image
};

// Splits a whole pack into its entries. Returns false and a message naming
// the entry at fault (without the file name; the caller adds it) when a
// length runs past the end, a partial length trails the last entry, or an
// entry is not a PNG image. Reads nothing outside the buffer whatever it holds.
bool ParsePack(std::span<const uint8_t> data, std::vector<PackEntry>& entries,
               std::string& error);

// Width and height from a PNG's header. False when the bytes do not start
// with the PNG signature and a well-formed header chunk of a non-empty image.
bool PngSize(std::span<const uint8_t> png, uint32_t& width, uint32_t& height);

// The bytes of one parsed entry.
inline std::span<const uint8_t> EntryBytes(std::span<const uint8_t> data, const PackEntry& e)
{
    return data.subspan(e.Offset, e.Length);
}

} // namespace pack
