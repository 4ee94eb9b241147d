// pack_tool.cpp: valdrin-pack, the command-line tool for the game's texture
// pack: list its entries, take images out, put one back, build a pack from a
// folder of numbered PNG files. A damaged pack is refused, never guessed at.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pack_reader.h"
#include "pack_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Usage =
    "usage:\n"
    "  valdrin-pack list PACK                 entry number, bytes, width x height\n"
    "  valdrin-pack extract PACK N OUT.png    writes entry N as a PNG file\n"
    "  valdrin-pack extract-all PACK DIR      writes every entry as DIR/1.png, DIR/2.png, ...\n"
    "  valdrin-pack replace [--force] PACK N IN.png\n"
    "                                         puts IN.png in place of entry N; it must have\n"
    "                                         the entry's width and height (the game cuts\n"
    "                                         and places pictures by size), unless --force\n"
    "  valdrin-pack build DIR PACK            a pack from DIR/1.png, DIR/2.png, ... (no gaps)\n"
    "  valdrin-pack --help                    this text\n";

// Returns the exit status 1 so that a command can print its message and end in one statement;
// wrong usage exits with 2 instead.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "valdrin-pack: %s\n", message.c_str());
    return 1;
}

// A pack read from disk and split into its entries.
struct LoadedPack {
    // The entries hold offsets into these bytes, not copies, so the two must stay together and
    // Bytes must not change once it is parsed.
    std::vector<uint8_t> Bytes;
    std::vector<pack::PackEntry> Entries;
};

// Every command that takes an existing pack starts here, so past this point there is at least one
// entry and each one has passed PngSize.
bool LoadPack(const std::string& path, LoadedPack& loaded, std::string& error)
{
    if (!pack::ReadWholeFile(path, loaded.Bytes, error))
        return false;
    // A pack holds at least one entry; an empty file would list as a pack of none.
    if (loaded.Bytes.empty()) {
        error = path + ": not a pack (the file is empty)";
        return false;
    }
    // ParsePack knows only the buffer, so its message is kept apart and the file name is put in
    // front of it.
    std::string why;
    if (!pack::ParsePack(loaded.Bytes, loaded.Entries, why)) {
        error = path + ": damaged pack: " + why;
        return false;
    }
    return true;
}

// An entry number from the command line, 1..count.
bool ParseEntryNumber(const std::string& text, size_t count, size_t& number, std::string& error)
{
    char* end = nullptr;
    // strtol leaves end at the first character it did not use, so "3x" fails the check for the
    // closing zero. A number too big for long comes back as the largest long and fails the
    // comparison with count. The test for value < 1 comes before the cast to size_t, where a
    // negative value would turn huge.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || size_t(value) > count) {
        error = "entry \"" + text + "\": the pack holds entries 1 to " + std::to_string(count);
        return false;
    }
    number = size_t(value);
    return true;
}

// Reads an image file and checks it is a PNG, naming the file when not.
bool LoadPng(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    if (!pack::ReadWholeFile(path, bytes, error))
        return false;
    uint32_t w = 0, h = 0;
    // The size is not needed here; Replace asks for it again when it compares the two images.
    if (!pack::PngSize(bytes, w, h)) {
        error = path + ": not a PNG image";
        return false;
    }
    return true;
}

// The number of a file named like "12.png" (digits only, no leading zero), else 0.
size_t EntryNumberOfName(const std::string& name)
{
    // The shortest name that can match has 5 characters, such as "1.png". For "12.png" dot is 2,
    // so the digits are at 0 and 1; a shorter name gives 0 and is refused.
    const size_t dot = name.size() >= 5 ? name.size() - 4 : 0;
    if (dot == 0 || name.compare(dot, 4, ".png") != 0 || name[0] == '0')
        return 0;
    size_t number = 0;
    for (size_t i = 0; i < dot; ++i) {
        // The limit is tested before each further digit is added, so a long run of digits cannot
        // overflow number.
        if (name[i] < '0' || name[i] > '9' || number > 1000000)
            return 0;
        number = number * 10 + size_t(name[i] - '0');
    }
    return number;
}

int List(const std::string& packPath)
{
    LoadedPack p;
    std::string error;
    if (!LoadPack(packPath, p, error))
        return Fail(error);
    std::printf("entry      bytes  size\n");
    for (size_t i = 0; i < p.Entries.size(); ++i) {
        uint32_t w = 0, h = 0;
        // The result can be ignored because ParsePack has already accepted this entry through the
        // same function.
        pack::PngSize(pack::EntryBytes(p.Bytes, p.Entries[i]), w, h);
        std::printf("%5zu %10u  %u x %u\n", i + 1, p.Entries[i].Length, w, h);
    }
    return 0;
}

int Extract(const std::string& packPath, const std::string& numberText, const std::string& out)
{
    LoadedPack p;
    std::string error;
    size_t n = 0;
    // The order matters: the number can be checked only against the count of a loaded pack.
    // Success leaves n in 1..count, which makes n - 1 a valid index below.
    if (!LoadPack(packPath, p, error) || !ParseEntryNumber(numberText, p.Entries.size(), n, error))
        return Fail(error);
    if (!pack::WriteFileReplacing(out, pack::EntryBytes(p.Bytes, p.Entries[n - 1]), error))
        return Fail(error);
    return 0;
}

int ExtractAll(const std::string& packPath, const std::string& dir)
{
    LoadedPack p;
    std::string error;
    if (!LoadPack(packPath, p, error))
        return Fail(error);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return Fail(dir + ": cannot create the folder: " + ec.message());
    for (size_t i = 0; i < p.Entries.size(); ++i) {
        // These are the names EntryNumberOfName accepts, so Build can read the folder back with
        // the same numbering.
        const std::string out = (fs::path(dir) / (std::to_string(i + 1) + ".png")).string();
        if (!pack::WriteFileReplacing(out, pack::EntryBytes(p.Bytes, p.Entries[i]), error))
            return Fail(error);
    }
    // Numbered files left from a longer pack would slip into a later build.
    for (const auto& item : fs::directory_iterator(dir, ec))
        if (EntryNumberOfName(item.path().filename().string()) > p.Entries.size())
            std::fprintf(stderr, "valdrin-pack: note: %s is not part of this pack; "
                                 "remove it before building from %s\n",
                         item.path().string().c_str(), dir.c_str());
    std::printf("%zu entries written to %s\n", p.Entries.size(), dir.c_str());
    return 0;
}

int Replace(const std::string& packPath, const std::string& numberText, const std::string& in,
            bool force)
{
    LoadedPack p;
    std::string error;
    size_t n = 0;
    std::vector<uint8_t> image;
    // The pack, the number and the new image are all checked before anything is written; the first
    // failure stops the chain and leaves its message in error.
    if (!LoadPack(packPath, p, error) || !ParseEntryNumber(numberText, p.Entries.size(), n, error) ||
        !LoadPng(in, image, error))
        return Fail(error);
    uint32_t oldW = 0, oldH = 0, newW = 0, newH = 0;
    pack::PngSize(pack::EntryBytes(p.Bytes, p.Entries[n - 1]), oldW, oldH);
    pack::PngSize(image, newW, newH);
    if ((oldW != newW || oldH != newH) && !force)
        return Fail("entry " + std::to_string(n) + " is " + std::to_string(oldW) + " x " +
                    std::to_string(oldH) + " pixels, but " + in + " is " + std::to_string(newW) +
                    " x " + std::to_string(newH) +
                    "; the game cuts and places pictures by their size (--force puts it in "
                    "anyway)");
    // The new image may have another length, which would shift every later entry, so the whole
    // pack is put together again in memory with the other images copied unchanged.
    std::vector<uint8_t> rebuilt;
    // Enough for any case: the result is the old pack less the old image plus the new one.
    rebuilt.reserve(p.Bytes.size() + image.size());
    for (size_t i = 0; i < p.Entries.size(); ++i) {
        if (i + 1 == n)
            pack::AppendEntry(rebuilt, image);
        else
            pack::AppendEntry(rebuilt, pack::EntryBytes(p.Bytes, p.Entries[i]));
    }
    if (!pack::WriteFileReplacing(packPath, rebuilt, error))
        return Fail(error);
    return 0;
}

int Build(const std::string& dir, const std::string& packPath)
{
    std::error_code ec;
    // The map sorts by number, as a folder is listed in no set order and sorting names as text
    // would put "10.png" before "2.png".
    std::map<size_t, std::string> files;
    for (const auto& item : fs::directory_iterator(dir, ec)) {
        const size_t number = EntryNumberOfName(item.path().filename().string());
        if (number > 0)
            files[number] = item.path().string();
    }
    if (ec)
        return Fail(dir + ": cannot read the folder: " + ec.message());
    if (files.empty())
        return Fail(dir + ": no entry files (1.png, 2.png, ...) in the folder");
    // The highest number present. With 1, 2 and 4 in the folder last is 4, and the loop stops at
    // 3. A gap must be refused because a pack stores no numbers: image 4 would become entry 3.
    const size_t last = files.rbegin()->first;
    for (size_t n = 1; n <= last; ++n)
        if (!files.count(n))
            return Fail(dir + ": entry " + std::to_string(n) + " (" + std::to_string(n) +
                        ".png) is missing, but entries run up to " + std::to_string(last));
    std::vector<uint8_t> built;
    std::string error;
    // Ascending and without gaps, so each image lands at the position its file name gives. The
    // pack is written only after every image has loaded, so one bad file leaves an existing pack
    // as it was.
    for (const auto& [number, path] : files) {
        std::vector<uint8_t> image;
        if (!LoadPng(path, image, error))
            return Fail("entry " + std::to_string(number) + ": " + error);
        pack::AppendEntry(built, image);
    }
    if (!pack::WriteFileReplacing(packPath, built, error))
        return Fail(error);
    std::printf("%zu entries written to %s\n", files.size(), packPath.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string command = args.empty() ? "" : args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    // The flag counts only directly after the command, which makes five arguments in place of
    // four.
    if (command == "replace" && args.size() == 5 && args[1] == "--force")
        return Replace(args[2], args[3], args[4], true);
    if (command == "list" && args.size() == 2)
        return List(args[1]);
    if (command == "extract" && args.size() == 4)
        return Extract(args[1], args[2], args[3]);
    if (command == "extract-all" && args.size() == 3)
        return ExtractAll(args[1], args[2]);
    if (command == "replace" && args.size() == 4)
        return Replace(args[1], args[2], args[3], false);
    if (command == "build" && args.size() == 3)
        return Build(args[1], args[2]);
    // An unknown command, a missing one or a wrong number of arguments ends up here, with the text
    // on stderr and status 2.
    std::fputs(Usage, stderr);
    return 2;
}
