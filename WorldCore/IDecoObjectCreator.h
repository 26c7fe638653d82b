#pragma once
// How the world build puts the map's objects on their cells: the
// decoration manager creates them (and shares one entity among the cells
// of a type). The decoration manager installs itself for the length of a
// game; the null creates nothing, answers 0 and says so once in the trace.

class IDecoObjectCreator
{
public:
    virtual ~IDecoObjectCreator() = default;

    // The id now standing at the cell, 0 when nothing was created, -1 when
    // no entity id was free.
    virtual int CreateObject(int x, int y, int type, int amount, bool isStatic) = 0;

    static IDecoObjectCreator& Null();
};
