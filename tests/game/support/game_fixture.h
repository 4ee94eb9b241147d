// game_fixture.h: the fixture of every game test. The game runs on the
// recording engine, loaded through LoadEngine from a temporary run folder that
// holds a pack of 44 small, distinct PNG images and a font file. Each test
// starts from a fresh engine record, the game's start values and a fixed seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine/binding.h"
#include "recording.h"
#include "tests/support/test_files.h"

// Entries in the fixture's pack.
constexpr int FixturePackEntries = 44;

// A font file (the format is in korvex.h) of one page and one glyph, the
// glyph's box from 0, 0 to glyphRight, glyphBottom in the page.
std::string FontFile(int glyphRight, int glyphBottom);

class GameTest : public ::testing::Test {
protected:
    // Once per process: makes the run folder and binds the recording engine.
    // Every test: back into the run folder with the standard pack and font file,
    // then rec::Reset, ResetAllGameState and RandomSeedFixed(12345).
    void SetUp() override;

public:
    // Runs the load procedure (LoadResources), then forgets the calls it made.
    static void LoadGame();
    // Clicks the briefing's start button (delivered by gui_Calc).
    static void StartPlay();
    // Queues a click (code 3) or a pointer-over (code 0) for the widget and runs gui_Calc.
    static void Click(kvx_widget* widget);
    static void PointAt(kvx_widget* widget);

    // The id of the texture made from pack entry n (the first, by its bytes'
    // hash), or 0 when none was made.
    static int EntryTexture(int n);
    // The hash of the bytes of the standard pack's entry n (1..44).
    static uint64_t EntryHash(int n);
    // The bytes of the standard pack's entry n (1..44): a TinyPng of n x (1 + n % 4).
    static std::string PackEntry(int n);
    // The temporary run folder, the working folder of every test.
    static std::string RunFolder();
    // Writes a pack of these entries (each one a length, then its bytes) at
    // path. The next test gets the standard pack back.
    static void WritePack(const std::string& path, const std::vector<std::string>& entries);
    // Writes bytes as the whole file at path.
    static void WriteFile(const std::string& path, const std::string& bytes);
};

// A game loaded and started from the briefing, with nothing recorded yet.
class PlayingGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadGame();
        StartPlay();
        rec::ClearCalls();
    }
};
