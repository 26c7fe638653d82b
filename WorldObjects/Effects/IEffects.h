#pragma once
// The effects as the game logic creates and steers them. The same object
// is the graphics library's IGfxEffects, which draws them row by row.

#include <cstdint>

#include "platform/Lumenforge/IGfxEffects.h"

class IEffects : public IGfxEffects
{
public:
    // Creators return the tick offset at which the effect ends (the delay
    // plus the lifetime), or the delay when nothing was created.
    virtual int CreateSimpleEffect(int effectId, int sound, int x, int y, int delay, int lifetime,
                                   bool alternate) = 0;
    virtual int CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int delay) = 0;
    virtual int CreateProjectile(int type, int fromX, int fromY, int toX, int toY, int delay, float startOffsetX,
                                 float startOffsetY) = 0;
    virtual int CreateBeam(int fromX, int fromY, int toX, int toY, int delay) = 0;
    virtual int CreateVariantEffect(int effectId, int sound, int x, int y, int variant, int delay) = 0;
    // A lasting effect; its record number, or 0.
    virtual int CreateEffect(int effectId, int x, int y) = 0;
    virtual void RemoveEffect(int record) = 0;
    virtual void ChangeEffectId(int record, int effectId) = 0;
    virtual int GetEffectCount(int effectId) = 0;
    // False for a record that is not a lasting effect.
    virtual bool GetEffectInfo(int record, int& effectId, int& x, int& y, int& drawParameter) = 0;
    // Returns the travel ticks.
    virtual int MoveEffect(int record, int x, int y, bool stop) = 0;
    virtual void SetValue(int index, int32_t value) = 0;
    virtual int32_t GetValue(int index) = 0;
    virtual void Cleanup() = 0;
};
