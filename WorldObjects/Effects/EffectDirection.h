#pragma once
// The sixteen directions of flying and moving effects: the direction of a
// screen or map vector, 0 to 15, in floats as the effects compute it.

int GetEffectDirection16(float x, float y);
