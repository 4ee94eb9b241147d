// field_reactions.h: how the command panel follows the trench grid's selection.
// The shell hands these to the grid at start-up (SetSelectionListener).
#pragma once

// After the selection was cleared: hides the sell button, once the shop has made it.
void SelectionCleared();
// After a click on a cell changed the selection: the sell button shows for an
// occupied cell and hides for an empty one (a click that dropped the selection
// leaves it as ClearSelection left it), and the move arrows show for a
// selected soldier only.
void SelectionClicked(bool picked, bool occupied);
