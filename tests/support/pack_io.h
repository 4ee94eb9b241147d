// pack_io.h: the game's picture pack as the tests build and walk it: entries
// numbered from 1, each a 4-byte little-endian length and then that many
// bytes, with no header and nothing after the last entry. The walk trusts no
// length, so damaged packs can be walked as far as they go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace testio {

// Appends a length, little-endian, as the pack stores it.
void PutPackLength(std::vector<uint8_t>& pack, uint32_t length);

// Appends one entry: its length, then its bytes.
void PutPackEntry(std::vector<uint8_t>& pack, std::span<const uint8_t> bytes);

// A whole pack from its entries, entry 1 first.
std::vector<uint8_t> BuildPack(const std::vector<std::vector<uint8_t>>& entries);

// Where one entry stands in a pack.
struct PackSlot {
    size_t LengthAt = 0; // the first byte of the entry's length
    uint32_t Length = 0; // as stored; it may run past the end of a damaged pack
    size_t BytesAt() const { return LengthAt + 4; }
    size_t End() const { return BytesAt() + Length; }
};

struct PackWalk {
    std::vector<PackSlot> Entries; // every whole length read, in order
    bool Whole = false;            // the last entry ends exactly at the end of the pack
};

// Reads the lengths one after another until the bytes end; an entry whose
// length runs past the end is the last one listed.
PackWalk WalkPack(std::span<const uint8_t> pack);

} // namespace testio
