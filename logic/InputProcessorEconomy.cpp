// The input processor's actions on the economy of the sector under the
// view: production orders, transport priorities and good distribution.

#include <algorithm>

#include "Pathing/Tiling.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"
#include "logic/InputProcessorActions.h"
#include "logic/PlayerCommand.h"

namespace
{
using A = CInputProcessor::SActions;
using namespace PlayerCommand;

// Covers rings 0 to 5, which are 91 cells, and the first 9 cells of ring 6.
constexpr int VIEW_SECTOR_CELLS = 100;
// Both the sum the shares must reach and the upper limit of a single share.
constexpr int FULL_SHARES = 100;
}  // namespace

// Returns 0 when there is no map, no view position or no sector of the local player near the view.
// The economy actions take 0 as a reason to send nothing.
int CInputProcessor::FindViewSector() const
{
    int x = 0, y = 0;
    if (!g_WorldManager.HasLayers() || !GetViewMapPosition(x, y))
        return 0;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i < VIEW_SECTOR_CELLS; ++i)
    {
        const int cx = x + spiral[i].m_cDx, cy = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const int sector = g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(cx, cy));
        // Cells without a sector or with another player's are passed over, so a view just across
        // the border still finds the player's own sector.
        if (sector && g_ESMgr.GetOwner(sector) == LocalPlayer)
            return sector;
    }
    return 0;
}

// Brings the shares to a sum of 100 in place. From 50, 30, 10 the missing 10 gives three whole
// rounds, 53, 33, 13, and the last step goes to the first type: 54, 33, 13. Shares that are all 0
// stay so.
void CInputProcessor::SpreadShares(std::span<int32_t> shares)
{
    for (int32_t& share : shares)
        share = std::clamp(share, 0, FULL_SHARES);
    int32_t missing = FULL_SHARES;
    for (int32_t share : shares)
        missing -= share;
    // One step of the difference's sign per type that still has a share,
    // type after type, starting again at the first: whole rounds at once,
    // then the first types of the last round. A type that reaches 0 leaves
    // the rotation; with no type left nothing more is spread.
    while (missing != 0)
    {
        int takers = 0;
        int32_t smallest = FULL_SHARES;
        for (int32_t share : shares)
            if (share != 0)
            {
                ++takers;
                smallest = std::min(smallest, share);
            }
        if (takers == 0)
            return;
        const int32_t steps = missing > 0 ? missing : -missing;
        // Downward, the rounds stop at the smallest share so that none falls below 0. From 100,
        // 100, 5 there are 105 too many: 5 rounds give 95, 95, 0, then 45 rounds over the
        // remaining two give 50, 50, 0.
        const int32_t rounds = missing > 0 ? steps / takers : std::min(steps / takers, smallest);
        const int32_t step = missing > 0 ? 1 : -1;
        if (rounds > 0)
        {
            for (int32_t& share : shares)
                if (share != 0)
                    share += step * rounds;
            missing -= step * rounds * takers;
            continue;
        }
        // Fewer steps than takers are left and each taker has at least 1, so this single pass
        // brings missing to 0.
        for (int32_t& share : shares)
        {
            if (missing == 0)
                break;
            if (share == 0)
                continue;
            share += step;
            missing -= step;
        }
    }
}

void CInputProcessor::SetGoodDistributionShares(std::span<const int32_t> shares)
{
    // Shares beyond the array's size are dropped. The good itself is not touched;
    // ShowGoodDistribution sets it and resets this count.
    m_GoodDistribution.m_iCount = int32_t(std::min(shares.size(), m_GoodDistribution.m_aiShares.size()));
    std::copy_n(shares.begin(), m_GoodDistribution.m_iCount, m_GoodDistribution.m_aiShares.begin());
}

bool A::ApplyGoodDistribution(P& p, intptr_t)
{
    const int sector = p.FindViewSector();
    CEcoSector* eco = sector ? g_ESMgr.GetSector(sector) : nullptr;
    if (!eco)
        return false;
    const int good = p.m_GoodDistribution.m_iGood;
    CBuildingSupplyPriority::SConsumer consumers[GOOD_DISTRIBUTION_TYPES] = {};
    const int count = std::clamp(eco->GetSupplyPriority().GetConsumersOfGood(good, consumers, GOOD_DISTRIBUTION_TYPES),
                                 0, GOOD_DISTRIBUTION_TYPES);
    std::array<int32_t, GOOD_DISTRIBUTION_TYPES> shares{};
    // Consumers for which the dialog gave no share enter with their present one, so the spreading
    // always works on the full list.
    for (int i = 0; i < count; ++i)
        shares[size_t(i)] = i < p.m_GoodDistribution.m_iCount ? p.m_GoodDistribution.m_aiShares[size_t(i)]
                                                              : consumers[i].m_iShare;
    SpreadShares(std::span<int32_t>(shares.data(), size_t(count)));
    // The command carries the change and not the new share: from 30 to 45 it sends 15, and an
    // unchanged share is still sent, as 0.
    for (int i = 0; i < count; ++i)
        p.Send(CHANGE_SUPPLY_SHARE, Pack(good, consumers[i].m_iBuildingType),
               Pack(sector, shares[size_t(i)] - consumers[i].m_iShare));
    return false;
}

bool A::ChangeSettlerProduction(P& p, intptr_t data)
{
    if (const int sector = p.FindViewSector())
        p.Send(CHANGE_SETTLER_PRODUCTION, Pack(sector, Event(data).m_iParam1), Event(data).m_iParam2);
    return false;
}

bool A::ChangeTransportPriority(P& p, intptr_t data)
{
    // Three values have to fit into two, so parameter 2 is cut to its low 16 bits and the sector
    // takes the second value, unlike in the neighbouring actions, which pack it into the first.
    if (const int sector = p.FindViewSector())
        p.Send(CHANGE_TRANSPORT_PRIORITY, Pack(Event(data).m_iParam1, Low(Event(data).m_iParam2)), sector);
    return false;
}

bool A::ChangeSpecialistOrder(P& p, intptr_t data)
{
    if (const int sector = p.FindViewSector())
        p.Send(CHANGE_SPECIALIST_ORDER, Pack(sector, Event(data).m_iParam1), Event(data).m_iParam2);
    return false;
}
