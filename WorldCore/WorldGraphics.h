#pragma once
// The world manager's side of the graphics library around ground changes.

namespace WorldGraphics
{
// The simulation's ground-change rule on the running world's ground layer
// (GroundChangeRule.h). Decided here and never by the library, so that a
// game with a graphics library and one without change the same cells; it
// is also the rule the library is handed (ILumenforge::SetGroundChangeRule).
bool CanChangeGround(int x, int y, int groundType);
// Tells the graphics library, when there is one, that the cell changed.
void UpdateWorldPosition(int cell);
}  // namespace WorldGraphics
