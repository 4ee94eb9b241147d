// art_table.h: every entry of the texture pack: what it shows, its frame
// size and frame count, and the procedure that draws it.
#pragma once

#include <array>
#include <cairo.h>

#include "draws.h"

namespace art {

enum class EntryKind {
    Drawn,       // drawn by its procedure, frame by frame
    FontPage,    // the baked glyph page (the same image as in engine.pak)
    Placeholder, // an entry the game never loads: a tiny valid PNG
};

struct ArtEntry {
    int Number;       // pack entry, from 1
    const char* Name; // for the contact sheet
    EntryKind Kind;
    int FrameWidth, FrameHeight;
    int Frames;       // side by side, left to right; 0 means used whole (one picture)
    DrawProc Draw;
    int Param;        // grade, size, skill or direction handed to Draw
};

constexpr int PackEntryCount = 44;

// The table, in pack order: ArtTable[n - 1] is entry n.
extern const std::array<ArtEntry, PackEntryCount> ArtTable;

// Draws a Drawn entry: a surface of FrameWidth x Frames by FrameHeight, each
// frame drawn with its own origin and clip. The caller destroys it.
cairo_surface_t* RenderEntry(const ArtEntry& entry);

} // namespace art
