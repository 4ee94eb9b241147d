// wiring.h: connecting the layers. The battlefield and the shared money tell
// the command panel of their changes through listeners; the shell, which knows
// every subsystem, hands the panel's procedures down.
#pragma once

// Sets the money listener and the trench grid's selection listener to the
// panel's procedures. Called by RunGame before anything else, and by
// ResetAllGameState.
void ConnectSubsystems();
