#pragma once
// The bundled 512 by 512 map as the economy benchmarks play it: eight
// players, none of the Dark Tribe (its economy builds none of what they
// measure), each on a land around its start, with rows of settlers south
// of the start and loose piles to the north; and the walk over the rings
// around a start on which they place their buildings.

#include "bench/BenchTickTimes.h"
#include "WorldCore/SpiralTable.h"

#include <initializer_list>
#include <span>
#include <sstream>
#include <string>

namespace BenchEconomyLands
{
constexpr int PLAYERS = 8;
constexpr int LAND_RADIUS = 44;
struct SStart
{
    int m_iX, m_iY;
};
constexpr SStart STARTS[PLAYERS] = {{60, 60},  {450, 60},  {60, 250},  {450, 250},
                                    {60, 380}, {450, 450}, {200, 200}, {320, 380}};

struct SSettlers
{
    int m_iCount;
    int m_iType;
};

// Pile i holds the amount of goods[i % goods.size()], perRow piles a row.
struct SPiles
{
    int m_iCount;
    int m_iPerRow;
    int m_iAmount;
    std::span<const int> m_Goods;
};

inline std::string Source(std::initializer_list<SSettlers> settlers, const SPiles& piles)
{
    const std::string source = ReadVariedEconomySource();
    std::ostringstream extra;
    for (int p = 0; p < PLAYERS; ++p)
    {
        const SStart s = STARTS[p];
        extra << "disc owner " << s.m_iX << ' ' << s.m_iY << ' ' << LAND_RADIUS << ' ' << p + 1 << '\n';
        int n = 0;
        for (const SSettlers& group : settlers)
            for (int i = 0; i < group.m_iCount; ++i, ++n)
                extra << "settler " << s.m_iX - 15 + (n % 30) << ' ' << s.m_iY + 6 + n / 30 << ' ' << group.m_iType
                      << ' ' << p + 1 << '\n';
        for (int i = 0; i < piles.m_iCount; ++i)
            extra << "pile " << s.m_iX - 15 + 3 * (i % piles.m_iPerRow) << ' ' << s.m_iY - 20 + 2 * (i / piles.m_iPerRow)
                  << ' ' << piles.m_Goods[size_t(i) % piles.m_Goods.size()] << ' ' << piles.m_iAmount << " anywhere\n";
    }
    return source + extra.str();
}

// Offers every step-th cell of the rings from firstRing to four short of
// the land's edge around the player's start (0-based) to place(x, y),
// until it answers that it is done.
template <class TPlace>
void WalkRings(int player, int firstRing, int step, TPlace place)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = spiral.GetRingFirst(firstRing); i <= spiral.GetRingLast(LAND_RADIUS - 4); i += step)
        if (place(STARTS[player].m_iX + spiral[i].m_cDx, STARTS[player].m_iY + spiral[i].m_cDy))
            return;
}
}  // namespace BenchEconomyLands
