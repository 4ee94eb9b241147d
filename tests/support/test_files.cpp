// test_files.cpp: byte strings over the tests' PNG and pack library.
#include "tests/support/test_files.h"

#include <span>

#include "tests/support/pack_io.h"
#include "tests/support/png_io.h"

namespace {

// Turns strings into byte views for the PNG and pack library and copies its results back into
// strings, so zero bytes survive both ways.
std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The view borrows the string's memory and must not outlive it.
std::span<const uint8_t> AsBytes(const std::string& text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

std::string TinyPng(int width, int height, uint32_t rgba) { return AsString(testio::SolidPng(width, height, rgba)); }

std::string PackOf(const std::vector<std::string>& entries) {
    std::vector<uint8_t> pack;
    for (const auto& entry : entries) testio::PutPackEntry(pack, AsBytes(entry));
    return AsString(pack);
}

std::vector<std::string> EntriesOf(const std::string& pack, std::string* fault) {
    const testio::PackWalk walk = testio::WalkPack(AsBytes(pack));
    std::vector<std::string> entries;
    for (const testio::PackSlot& slot : walk.Entries) {
        // The walk also lists an entry that overruns the pack, and substr would quietly shorten
        // it, so the end is checked first.
        if (slot.End() > pack.size()) {
            if (fault) *fault = "entry " + std::to_string(entries.size() + 1) + " runs past the end";
            return entries;
        }
        entries.push_back(pack.substr(slot.BytesAt(), slot.Length));
    }
    // Reached once all listed entries fit, so what remains is one to three stray bytes. A whole
    // pack leaves fault untouched.
    if (!walk.Whole && fault) *fault = "a partial length after the last entry";
    return entries;
}

std::string ReadWholeFile(const std::string& path) { return AsString(testio::ReadFileBytes(path)); }
