// skills.h: the four skill buttons and the arrows that move a soldier.
#pragma once

#include <cstdint>

#include "korvex.h"

enum MoveDirection { MoveUp = 0, MoveDown = 1, MoveLeft = 2, MoveRight = 3 };

struct SkillState {
    kvx_widget* SkillButton[4] = {};   // 1 aimed fire, 2 cover fire, 3 trench move, 4 veterans
    kvx_widget* MoveArrow[4] = {};     // up, down, left, right
    kvx_texture* SkillButtonTexture[4] = {};  // entries 40, 42, 41, 30
    kvx_texture* MoveArrowTexture[4] = {};    // up 35, down 34, left 36, right 37
};

SkillState& Skills();

// The flag of skill button index + 1: 0 aimed fire, 1 cover fire, 2 trench
// move, 3 veterans.
bool& SkillFlag(int index);

void CreateSkillWidgets();
void SetSkillButtonsVisible(bool visible);
void AimedFireButtonEvent(kvx_widget* widget, int32_t code);
void CoverFireButtonEvent(kvx_widget* widget, int32_t code);
void TrenchMoveButtonEvent(kvx_widget* widget, int32_t code);
void VeteransButtonEvent(kvx_widget* widget, int32_t code);
void ShowMoveArrows(bool show);
void MoveArrowEvent(kvx_widget* widget, int32_t code);
