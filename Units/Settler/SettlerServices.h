#pragma once
// What the settlers read of the graphics sets above them. The shell
// installs it through BaseLib/ServiceSlot.h when the world is built.

// The graphics sets' first sprite index of a settler group: the standing
// animation (job define) of a settler type for a people, 0 for none. The
// null, a game without graphics sets, answers 1 for every type.
class IGfxSpriteIndex
{
public:
    virtual ~IGfxSpriteIndex() = default;
    virtual int GetFirstSpriteIndex(int people, int group) = 0;
    static IGfxSpriteIndex& Null();
};
