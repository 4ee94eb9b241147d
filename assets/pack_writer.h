// pack_writer.h: putting a pack together and writing files safely.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pack {

// Appends one entry (its length, then the image) to a pack under construction.
void AppendEntry(std::vector<uint8_t>& pack, std::span<const uint8_t> image);

// A whole pack from its images, entry 1 first.
std::vector<uint8_t> BuildPack(const std::vector<std::vector<uint8_t>>& images);

// Reads a whole file. False and a message naming the file when it cannot.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Writes a file through a temporary file in the same folder and a rename, so
// the old file stays whole if anything fails on the way.
bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes,
                        std::string& error);

} // namespace pack
