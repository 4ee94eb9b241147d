// startup.cpp: the program's spine. Start-up binds the engine and hands it the
// game's procedures; from then on the game runs only inside the engine's
// callbacks: the load procedure once, the draw procedure every frame, and the
// three timers.
#include "shell/startup.h"

#include <string>

#include "battlefield/bullets.h"
#include "battlefield/explosions.h"
#include "battlefield/firing_cycle.h"
#include "battlefield/scenery.h"
#include "battlefield/tanks.h"
#include "battlefield/trench_grid.h"
#include "core/asset_pack.h"
#include "core/engine/binding.h"
#include "core/fatal.h"
#include "core/game_state.h"
#include "core/text_convert.h"
#include "panel/briefing.h"
#include "panel/descriptions.h"
#include "panel/shop.h"
#include "panel/skills.h"
#include "shell/frame.h"
#include "shell/wiring.h"

namespace {

// Set by LoadResources: the engine calls it only once its window is open.
bool resourcesLoaded = false;

}  // namespace

int RunGame(const char* enginePath) {
    auto& g = Game();
    ConnectSubsystems();
    if (!LoadEngine(enginePath, true)) return 1;
    // The game calls through its procedure variables without looking first, so
    // a library that lacks one of them is refused here rather than crashing later.
    if (const char* missing = FirstMissingCalledProcedure()) {
        std::string text = std::string("The engine library ") + enginePath +
                           " lacks the procedure " + missing;
        FatalError(text.c_str());
    }
    eng::timer_Add(LogicTick, LogicInterval);
    g.WaveTimer = eng::timer_Add(WaveTick, WaveInterval(g.Round));
    eng::timer_Add(AnimationTick, AnimationInterval);
    eng::engine_device(KVX_DEVICE_LOAD, LoadResources);
    eng::engine_device(KVX_DEVICE_DRAW, DrawFrame);
    // Play goes on while the window has no focus.
    eng::engine_disable(KVX_PAUSE_UNFOCUSED);
    eng::wnd_SetCaption("Valdrin");
    eng::wnd_ShowCursor(1);
    eng::scr_SetOptions(1024, 768, 1, 0, 0);
    eng::engine_start(0, 0);
    // An engine that could not open its window returns without calling the
    // load procedure; its log line says why.
    if (!resourcesLoaded) {
        FatalError("The engine could not open the game's window (the reason is in the engine's "
                   "log)");
    }
    // Nothing is released: the engine's objects live until the process ends.
    return 0;
}

// Later steps draw on the font and the textures of earlier ones.
void LoadResources() {
    auto& g = Game();
    resourcesLoaded = true;
    LoadMainFont();
    g.TitleBarTexture = LoadPackTexture(22);
    g.SoundSwitchTexture = LoadPackFrames(26, 12, 12);
    g.ShopRowTexture = LoadPackTexture(10);
    LoadSceneryTextures();
    LoadExplosionTexture();
    LoadTankTextures();
    // Clears the selection first, before the shop's sell button exists.
    CreateTrenchGrid();
    CreateShop();
    CreateSkillWidgets();
    LoadBulletTexture();
    CreateBriefing();
    // Shown, checked (the music plays) and enabled from the start.
    g.SoundSwitch = eng::gui_AddCheckBox(g.SoundSwitchTexture, 936.0f, 750.0f, 12.0f, 12.0f, 255,
                                         0, 1, 0, g.MainFont, "sound", 0x222222, 255,
                                         SoundSwitchEvent);
}

void LogicTick() {
    auto& g = Game();
    // The engine leaves its loop once this tick is over; the tick itself runs on.
    if (eng::key_Press(KVX_KEY_ESCAPE)) eng::engine_stop();

    switch (g.GamePhase) {
    case PhaseBriefing:
        eng::gui_Calc();
        break;
    case PhasePlaying:
        if (g.CycleTick < CycleLength - 1) {
            g.CycleTick++;
        } else {
            g.CycleTick = 0;
            g.RoundCycles++;
        }
        if (g.RoundCycles == CyclesPerRound) {
            g.RoundCycles = 0;
            g.Round++;
            // Absent only when a tick runs without start-up (tests).
            if (g.WaveTimer) g.WaveTimer->Interval = WaveInterval(g.Round);
        }
        // Victory does not end this tick: its simulation still runs, and an
        // escaping tank can still turn it into a defeat.
        if (g.Round == VictoryRound) g.GamePhase = PhaseVictory;
        UpdateBullets();
        RunFiringCycle();
        UpdateTanks();
        RebuildLanes();
        if (eng::mouse_Down(KVX_MOUSE_RIGHT)) {
            ClearSelection();
            ShowMoveArrows(false);
        }
        eng::gui_Calc();
        break;
    default:
        // After the end no widget reacts any more.
        break;
    }

    eng::key_ClearState();
    eng::mouse_ClearState();
}

void WaveTick() {
    auto& t = TankField();
    // Spawning rebuilds the lanes, so the new tank's lane is already marked.
    SpawnTank();
    std::string line;
    for (const auto& lane : t.Lanes) line += " # " + BoolToText(lane.Occupied);
    eng::log_Add(line.c_str(), 1);
}

void AnimationTick() {
    StepExplosions();
    AdvanceBulletFrames();
    AdvanceTrenchFrame();
}
