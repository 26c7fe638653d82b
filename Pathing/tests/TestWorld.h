#pragma once
// A share in the test world: the first share made builds the world through
// its life cycle and, being the last to go, destroys it; shares made while
// a world exists join it. Lets a test make its game and its maps in either
// order.

#include "logic/GameWorld.h"

class CTestWorld
{
public:
    CTestWorld()
        : m_bOwner(!CGameWorld::Exists())
    {
        if (m_bOwner)
            CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
    }
    ~CTestWorld()
    {
        if (m_bOwner)
            CGameWorld::Destroy();
    }
    CTestWorld(const CTestWorld&) = delete;
    CTestWorld& operator=(const CTestWorld&) = delete;

    bool IsOwner() const { return m_bOwner; }

private:
    bool m_bOwner;
};
