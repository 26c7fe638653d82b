#pragma once
// The trade runs' game: one Roman player's two marketplaces 24 columns apart
// on a small map, with a storage, a donkey, four carriers and three loose
// piles of 8 boards; the western marketplace sends boards to the eastern
// one, and every tick the world's goods are counted against the start.

#include "logic/tests/RoundTripFixture.h"

#include <cstdint>
#include <string>
#include <vector>

class MarketplacePairFixture : public RoundTripFixture
{
protected:
    static constexpr int PLAYER = 1;
    static constexpr int MARKETPLACE = 33;
    static constexpr int BOARD = 7;
    static constexpr uint32_t TICK_LIMIT = 8000;

    // The map's source; the extra buildings' lines follow the marketplaces'.
    static std::string MapSource(const std::string& extraBuildings = "");
    // A new game on the map, written under the name; source and target are
    // the western and the eastern marketplace, and the goods are counted.
    void StartMarketplaceGame(const std::string& name, const std::string& source);
    void Send(uint32_t type, int32_t first, int32_t second);
    // The source is told to send that many boards to the target.
    void OrderTrade(int amount);
    // The boards on the building's piles.
    static int OnPiles(int building);
    static std::vector<int> Goods();

    // Ticks until the condition holds: that tick, or 0 at the limit or at a
    // tick whose goods differ from the counted ones.
    template <class TCondition>
    uint32_t RunUntil(TCondition condition)
    {
        while (m_pClock->m_uTick < TICK_LIMIT)
        {
            BeforeTick();
            Tick();
            EXPECT_EQ(Goods(), m_Goods) << "tick " << m_pClock->m_uTick;
            if (HasFailure())
                return 0;
            AfterTick();
            if (condition())
                return m_pClock->m_uTick;
        }
        return 0;
    }
    // What a run does before each tick, and after a tick that kept the goods.
    virtual void BeforeTick() {}
    virtual void AfterTick() {}

    int m_iSource = 0;
    int m_iTarget = 0;
    std::vector<int> m_Goods;
};
