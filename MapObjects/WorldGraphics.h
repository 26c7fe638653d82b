#pragma once
// The world manager's questions to the graphics library about ground
// changes. Without a graphics object every change is allowed.

namespace WorldGraphics
{
bool CanChangeGround(int x, int y, int groundType);
void UpdateWorldPosition(int cell);
}  // namespace WorldGraphics
