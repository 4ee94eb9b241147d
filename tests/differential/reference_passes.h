// reference_passes.h: the battlefield's passes in their plain form, each pass
// starting again from the first record after every removal. They work on the
// game's own records through its public operations, so a test can run them
// beside the game's passes and compare the results.
#pragma once

namespace reference {

// Moves every tank (the game's MoveTanks), then scans until a pass removes nothing.
void UpdateTanks();
// One scan pass from the first tank: true when it removed one.
bool ScanTanks();

// Moves every bullet (the game's MoveBullets), purges the ones above the
// screen, then hits until a pass finds no bullet in a tank.
void UpdateBullets();
void PurgeBullets();
// One hit pass from the first bullet: true when a bullet hit a tank.
bool BulletHitPass();

// Advances every explosion, then deletes the finished ones.
void StepExplosions();

}  // namespace reference
