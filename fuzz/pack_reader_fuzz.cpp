// pack_reader_fuzz.cpp: the pack tool's reader on arbitrary bytes. An accepted
// pack must split exactly: the entries follow each other from the first byte
// to the last, each a PNG with a non-empty header.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "pack_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    std::vector<pack::PackEntry> entries;
    std::string error;
    if (!pack::ParsePack(bytes, entries, error)) {
        if (error.empty()) std::abort();
    } else {
        size_t next = 0;
        for (const pack::PackEntry& entry : entries) {
            if (entry.Offset != next + 4) std::abort();
            uint32_t width = 0, height = 0;
            if (!pack::PngSize(pack::EntryBytes(bytes, entry), width, height)) std::abort();
            if (width == 0 || height == 0) std::abort();
            next = entry.Offset + entry.Length;
        }
        if (next != size) std::abort();
    }
    // The header reader alone, on the same bytes taken as one image.
    uint32_t width = 0, height = 0;
    pack::PngSize(bytes, width, height);
    return 0;
}
