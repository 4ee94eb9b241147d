// game_state.h: the game's variables in one record, reached as
// `auto& g = Game();`: the figures and flags several modules share (money,
// score, round, lives, cartridges, the skills, the selection), a few that one
// module keeps but the frame or the tests read (the round's cycles, the trench
// frame, the music switch), and the engine handles start-up and the font
// loading keep. The subsystems' own records (the grid, the tanks, the shop...)
// are not here. Every field has its start value as its default initialiser, so
// `Game() = GameState{}` puts these variables back at the start; the shell's
// ResetAllGameState does that and resets the subsystems' records too. The
// comment on each field names the only module that writes it.
#pragma once

#include <cstdint>

#include "korvex.h"

// GamePhase values.
enum : int32_t {
    PhaseBriefing = 1,
    PhasePlaying = 2,
    PhaseGameOver = 3,
    PhaseVictory = 4,
};

// SelectionKind values.
enum : uint8_t {
    SelectNone = 0,
    SelectEmpty = 1,
    SelectSoldier = 2,
    SelectDerrick = 3,
};

struct GameState {
    int32_t GamePhase = PhaseBriefing;  // briefing (to 2), tanks (to 3), start-up (to 4)
    int32_t Money = 1000;               // money: ChangeMoney only
    int32_t Score = 0;                  // bullets (+1 per shot), tanks (+10, +2)
    int32_t Round = 1;                  // start-up's logic tick
    int32_t RoundCycles = 0;            // start-up's logic tick, 0..14
    int32_t CycleTick = 0;              // start-up's logic tick, 0..150
    int32_t Lives = 10;                 // tanks (-1 per escape)
    int32_t Cartridges = 600;           // shop (+10/21/32), firing cycle (-1 per turn)
    int32_t InfoTopic = 0;              // shop and skill buttons on pointer-over, 0..16
    bool SkillAimedFire = false;        // skills; never reset once set
    bool SkillCoverFire = false;
    bool SkillTrenchMove = false;
    bool SkillVeterans = false;
    uint8_t TrenchFrame = 1;            // scenery's frame step, 1..7
    bool MusicOn = true;                // sound switch
    const char* DataPath = "data/";     // never written
    // Selection of a trench cell: written by the trench grid alone. They start at
    // 0 and the grid's creation sets -1, -1, 0 before any tick or frame.
    int32_t SelectedRow = 0;
    int32_t SelectedColumn = 0;
    uint8_t SelectionKind = SelectNone;
    // Engine handles kept as game state.
    kvx_timer* WaveTimer = nullptr;     // start-up; its Interval is rewritten at every new round
    kvx_font* MainFont = nullptr;       // the asset pack's font loading
    kvx_texture* FontPageTexture = nullptr;
    kvx_texture* TitleBarTexture = nullptr;     // pack entry 22
    kvx_texture* SoundSwitchTexture = nullptr;  // pack entry 26, 12 x 12 frames
    kvx_texture* ShopRowTexture = nullptr;      // pack entry 10
    kvx_widget* SoundSwitch = nullptr;
};

GameState& Game();
