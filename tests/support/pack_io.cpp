// pack_io.cpp: building and walking picture packs for the tests.
#include "pack_io.h"

namespace testio {

// Builds packs by appending each entry's length and bytes to one vector, and walks them back by
// hopping from one stored length to the next.
void PutPackLength(std::vector<uint8_t>& pack, uint32_t length)
{
    for (int shift = 0; shift < 32; shift += 8)
        pack.push_back(uint8_t(length >> shift));
}

void PutPackEntry(std::vector<uint8_t>& pack, std::span<const uint8_t> bytes)
{
    PutPackLength(pack, uint32_t(bytes.size()));
    pack.insert(pack.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> BuildPack(const std::vector<std::vector<uint8_t>>& entries)
{
    std::vector<uint8_t> pack;
    for (const auto& entry : entries)
        PutPackEntry(pack, entry);
    return pack;
}

PackWalk WalkPack(std::span<const uint8_t> pack)
{
    PackWalk walk;
    size_t at = 0;
    // The offset never passes the pack's size, so the subtraction cannot wrap. One to three
    // leftover bytes end the loop and leave Whole false.
    while (pack.size() - at >= 4) {
        PackSlot slot;
        slot.LengthAt = at;
        for (int i = 0; i < 4; ++i)
            slot.Length |= uint32_t(pack[at + size_t(i)]) << (8 * i);
        walk.Entries.push_back(slot);
        // The overlong slot is already listed by now, and Whole stays false.
        if (pack.size() - slot.BytesAt() < slot.Length)
            return walk;
        at = slot.End();
    }
    walk.Whole = at == pack.size();
    return walk;
}

} // namespace testio
