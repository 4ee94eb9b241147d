// pack_walk.cpp: where an entry of a picture pack stands, for the shell
// scripts that damage packs on purpose:
//   pack_walk offset PACK N   the byte offset of entry N's length; N may be one
//                             past the last entry: the end of the last entry
//   pack_walk length PACK N   entry N's length as stored
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pack_io.h"
#include "png_io.h"

int main(int argc, char** argv)
{
    const std::string what = argc == 4 ? argv[1] : "";
    if (what != "offset" && what != "length") {
        std::fprintf(stderr, "usage: pack_walk offset|length PACK N\n");
        return 2;
    }
    const std::vector<uint8_t> bytes = testio::ReadFileBytes(argv[2]);
    const testio::PackWalk walk = testio::WalkPack(bytes);
    char* end = nullptr;
    const long n = std::strtol(argv[3], &end, 10);
    const long count = long(walk.Entries.size());
    const long last = what == "offset" ? count + 1 : count;
    if (*end != '\0' || n < 1 || n > last) {
        std::fprintf(stderr, "pack_walk: %s: entry %s: the pack holds entries 1 to %ld\n", argv[2],
                     argv[3], count);
        return 1;
    }
    size_t value = 0;
    if (what == "length")
        value = walk.Entries[size_t(n - 1)].Length;
    else if (n > 1)
        value = walk.Entries[size_t(n - 2)].End();
    std::printf("%zu\n", value);
    return 0;
}
