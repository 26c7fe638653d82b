#pragma once
// The lines from the selected trading building to its destination and its
// partner. They belong to the local player's view, never to the world:
// drawn on a layer of their own that no saved game holds, so that what a
// player selects leaves the game the same on every peer.

#include <cstdint>
#include <memory>

#include "WorldCore/SparseMap.h"

class CTradeRouteLines
{
public:
    static CTradeRouteLines& Get();

    // The building's lines from its cell to each end that is not 0 (packed
    // positions), in place of any shown before.
    void Show(int buildingId, int32_t from, int32_t destination, int32_t partner);
    // Only the lines of that building go: another's may be shown by now.
    void Hide(int buildingId);
    // Null before the first lines of a game.
    const CHelperObjMap* GetLayer() const { return m_pLayer.get(); }

private:
    std::unique_ptr<CHelperObjMap> m_pLayer;
    int m_iShownFor = 0;
};
