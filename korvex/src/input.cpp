// input.cpp: the keys and mouse buttons seen by the game, between two clears.
#include <array>

#include "engine_internal.h"
#include "korvex.h"

namespace kvx {
namespace {

constexpr int KeyCount = 256;
constexpr int ButtonCount = 3;

struct InputState {
    std::array<bool, KeyCount> keyPressed{};       // since the last key_ClearState
    std::array<bool, ButtonCount> buttonHeld{};
    std::array<bool, ButtonCount> buttonPressed{};  // since the last mouse_ClearState
    PointerState pointer;
};

InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

PointerState& Pointer() { return State().pointer; }

void NoteKeyPress(int key) {
    if (key >= 0 && key < KeyCount) State().keyPressed[key] = true;
}

void NoteMouseButton(int button, bool down) {
    if (button < 0 || button >= ButtonCount) return;
    auto& g = State();
    g.buttonHeld[button] = down;
    if (down) g.buttonPressed[button] = true;
}

void ResetInput() { State() = InputState{}; }

}  // namespace kvx

extern "C" int32_t key_Press(int32_t key) {
    auto& g = kvx::State();
    return key >= 0 && key < kvx::KeyCount && g.keyPressed[key] ? 1 : 0;
}

extern "C" void key_ClearState(void) { kvx::State().keyPressed.fill(false); }

// A click shorter than a tick still shows once: a button counts as down while
// held and until the next clear after it went down.
extern "C" int32_t mouse_Down(int32_t button) {
    auto& g = kvx::State();
    if (button < 0 || button >= kvx::ButtonCount) return 0;
    return g.buttonHeld[button] || g.buttonPressed[button] ? 1 : 0;
}

extern "C" void mouse_ClearState(void) { kvx::State().buttonPressed.fill(false); }
