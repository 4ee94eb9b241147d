// contact_sheet.h: one picture of every pack entry, every frame, labelled
// with its entry number, for reviewing the art at a glance.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

// The sheet as a PNG, from the pack's images in entry order (images[0] is entry 1).
std::vector<uint8_t> DrawContactSheet(const std::vector<std::vector<uint8_t>>& images);

} // namespace art
