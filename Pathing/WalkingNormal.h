#pragma once
// The walker of people: any cell that is not blocked, routes over land tiles.

#include "Pathing/WalkingBase.h"

class CWalkingNormal : public CWalkingBase
{
public:
    explicit CWalkingNormal(int player);
};
