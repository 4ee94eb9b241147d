// damaged_packs.h: hand-built packs, good and damaged, shared by the reader's
// tests and the pack tool's tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/pack_io.h"
#include "tests/support/png_io.h"

// A good pack of three small single-colour images.
inline std::vector<uint8_t> GoodPack()
{
    std::vector<uint8_t> pack;
    testio::PutPackEntry(pack, testio::SolidPng(2, 3, 0xFF0000FF));
    testio::PutPackEntry(pack, testio::SolidPng(5, 1, 0x00FF00FF));
    testio::PutPackEntry(pack, testio::SolidPng(4, 4, 0x0000FF80));
    return pack;
}

struct DamagedPack {
    const char* Name;
    std::vector<uint8_t> (*Make)();
    int BadEntry; // the entry the message must name
};

// Test names show the case by its name.
inline void PrintTo(const DamagedPack& p, std::ostream* os)
{
    *os << p.Name;
}

inline const std::vector<DamagedPack>& DamagedPacks()
{
    static const std::vector<DamagedPack> cases = {
        {"TruncatedLength",
         [] {
             auto p = GoodPack();
             p.insert(p.end(), {0x10, 0x00}); // half a length after the last entry
             return p;
         },
         4},
        {"LengthPastTheEnd",
         [] {
             std::vector<uint8_t> p;
             testio::PutPackEntry(p, testio::SolidPng(2, 2, 0xFFFFFFFF));
             const auto img = testio::SolidPng(2, 2, 0x000000FF);
             testio::PutPackLength(p, uint32_t(img.size() + 1)); // one byte more than there is
             p.insert(p.end(), img.begin(), img.end());
             return p;
         },
         2},
        {"HugeLength",
         [] {
             auto p = GoodPack();
             testio::PutPackLength(p, 0xFFFFFFFFu);
             p.push_back(0x89);
             return p;
         },
         4},
        {"EntryThatIsNotAPng",
         [] {
             std::vector<uint8_t> p;
             testio::PutPackEntry(p, testio::SolidPng(2, 2, 0xFFFFFFFF));
             testio::PutPackEntry(p, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'p', 'a', 'c', 'k'});
             testio::PutPackEntry(p, testio::SolidPng(2, 2, 0xFFFFFFFF));
             return p;
         },
         2},
        {"FirstEntryCutInsideItsSignature",
         [] {
             const auto img = testio::SolidPng(2, 2, 0xFFFFFFFF);
             std::vector<uint8_t> p;
             testio::PutPackEntry(p, std::vector<uint8_t>(img.begin(), img.begin() + 5));
             return p;
         },
         1},
        {"ZeroLengthEntry",
         [] {
             std::vector<uint8_t> p;
             testio::PutPackEntry(p, testio::SolidPng(2, 2, 0xFFFFFFFF));
             testio::PutPackLength(p, 0);
             return p;
         },
         2},
    };
    return cases;
}
