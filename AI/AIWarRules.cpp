/*
 * Turns strengths, distances and counts into scores, wishes and picks by plain integer arithmetic,
 * keeping no state between calls. Scores are summed in 64 bits and narrowed by Saturate, so
 * extreme inputs stop at the 32-bit ends instead of wrapping. The guard functions form a chain:
 * CountGuardSteps gives the count for one direction, ChooseGuardDirection compares six of them.
 * Map cells are read only through the query the caller passes in.
 */
#include "AI/AIWarRules.h"

#include <algorithm>
#include <limits>

#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"

namespace AIWarRules
{
namespace
{
int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
}

int32_t DefenceInfluenceScore(int32_t hostileStrength, int32_t ownStrength)
{
    // One step of the balance is worth 4096, more than the tie breaker can reach, so the hostile
    // strength decides only between equal balances. Hostile 10 against own 20 gives 40 - 20 = 20,
    // then 20 * 4096 + 10 = 81930.
    const int64_t balance = 4 * static_cast<int64_t>(hostileStrength) - ownStrength;
    return Saturate(balance * 4096 + std::min<int32_t>(hostileStrength, 4095));
}

int32_t DefenceOwnerScore(int32_t enemyScore, int32_t ownScore)
{
    return Saturate(4 * static_cast<int64_t>(enemyScore) - ownScore);
}

// Widening before the negation matters: the lowest 32-bit value has no positive counterpart and
// ends at the maximum instead.
int32_t OffenceDistanceScore(int32_t pathLength) { return Saturate(-static_cast<int64_t>(pathLength)); }

int32_t OffenceInfluenceScore(int32_t hostileStrength, int32_t defenceValue)
{
    return Saturate(-(static_cast<int64_t>(hostileStrength) + defenceValue));
}

int32_t OffenceResourceScore(const std::array<int32_t, 8>& x)
{
    // The weight for kind 4 is a constant, added whatever its amount. With 3 of kind 5 and 2 of
    // kind 6 the sum is 1 + 3 * 2 + 2 * (3 * 2) = 19.
    static constexpr std::array<int64_t, 8> w0 = {0, 0, 0, 0, 1, 0, 0, 0};
    static constexpr std::array<int64_t, 8> w1 = {0, 0, 0, 0, 0, 2, 0, 0};
    static constexpr std::array<int64_t, 8> w2 = {0, 0, 0, 0, 0, 0, 3, 0};
    int64_t sum = 0;
    for (size_t k = 0; k < x.size(); ++k)
        sum += x[k] * (w2[k] * x[k] + w1[k]) + w0[k];
    return Saturate(sum);
}

int CountGuardSteps(int flagX, int flagY, int dx, int dy, int sector, const GuardCellQuery& cell)
{
    // The flag cell only supplies the owner to compare with; the walk starts one step out, so a
    // direction counts at most 16.
    const SGuardCell flag = cell(flagX, flagY);
    int count = 0;
    for (int step = 1; step <= GUARD_WALK_STEPS; ++step)
    {
        const SGuardCell here = cell(flagX + step * dx, flagY + step * dy);
        if (!here.m_bOnMap || here.m_iOwner != flag.m_iOwner)
            break;
        if (here.m_iSector == sector)
            count += 2;
        else if (here.m_iSector == 0)
            count += 1;
        else
            break;
    }
    return count;
}

int ChooseGuardDirection(const std::array<int, 6>& counts)
{
    int best = -1;
    int bestScore = 0;
    for (int i = 0; i < 6; ++i)
    {
        // A direction without a count of its own is out, however good its neighbours are.
        if (counts[i] <= 0)
            continue;
        // Adding 5 instead of subtracting 1 keeps the index from going negative. Counts {0, 3, 5,
        // 0, 0, 0} score 17 for direction 1 and 23 for direction 2, which wins.
        const int score = 4 * counts[i] + counts[(i + 5) % 6] + counts[(i + 1) % 6];
        if (best < 0 || score > bestScore)
        {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

SSquadMembers ComposeSquad(const SSquadMembers& squad, const SSquadMembers& pools, int wanted)
{
    SSquadMembers add;
    // Capping at what both pools hold together means at most one pool can fall short below, and
    // the other can then take all of the excess.
    const int n = std::max(0, std::min(wanted, pools.m_iSwordsmen + pools.m_iBowmen));
    // Integer division truncates toward zero, also for a negative middle term.
    // A squad rich in swordsmen may ask for more swordsmen than it wants
    // fighters at all; it gets no more than it wants, and no bowmen.
    int swords = std::clamp((squad.m_iSwordsmen / 2 - squad.m_iBowmen + n) / 2, 0, n);
    int bows = n - swords;
    // Squad 4 and 2 with n = 6 shares out 3 and 3; if only one swordsman waits, the bowmen become
    // 5 and the total stays 6.
    if (swords > pools.m_iSwordsmen)
    {
        bows += swords - pools.m_iSwordsmen;
        swords = pools.m_iSwordsmen;
    }
    else if (bows > pools.m_iBowmen)
    {
        swords += bows - pools.m_iBowmen;
        bows = pools.m_iBowmen;
    }
    add.m_iSwordsmen = swords;
    add.m_iBowmen = bows;

    // Counts the fighters held before this refill, not those just added: 18 fighters and one
    // third-kind unit ask for two more.
    const int thirdWanted = (squad.m_iSwordsmen + squad.m_iBowmen) / 6 - squad.m_iThirdKind;
    if (thirdWanted > 0 && pools.m_iThirdKind > 0)
        add.m_iThirdKind = std::min({thirdWanted, 4, pools.m_iThirdKind});
    if (squad.m_iLeaders == 0 && pools.m_iLeaders > 0)
        add.m_iLeaders = 1;
    return add;
}

std::vector<SSoldierOrder> RecruitmentOrders(int people, int level, bool mix, bool medics)
{
    std::vector<SSoldierOrder> orders;
    if (people < 0 || people > 2)
        return orders;
    orders.push_back({SETTLER_SWORDSMAN_01, 12});
    orders.push_back({SETTLER_BOWMAN_01, 12});
    orders.push_back({SETTLER_SQUADLEADER, 12});
    if (level == 1)
        return orders;
    // Either blend adds 18 soldiers: 8 + 8 swordsmen and 2 bowmen without mix, 2 swordsmen and 8 +
    // 8 bowmen with it.
    orders.push_back({SETTLER_SWORDSMAN_02, mix ? 2 : 8});
    orders.push_back({mix ? SETTLER_BOWMAN_02 : SETTLER_SWORDSMAN_03, 8});
    orders.push_back({mix ? SETTLER_BOWMAN_03 : SETTLER_BOWMAN_02, mix ? 8 : 2});
    switch (people)
    {
    case 0:
        if (medics)
            for (int type : {SETTLER_MEDIC_01, SETTLER_MEDIC_02, SETTLER_MEDIC_03})
                orders.push_back({type, 1});
        break;
    case 1:
        orders.push_back({SETTLER_AXEWARRIOR_01, 12});
        orders.push_back({SETTLER_AXEWARRIOR_02, 4});
        break;
    default:
        orders.push_back({SETTLER_BLOWGUNWARRIOR_01, 12});
        orders.push_back({SETTLER_BLOWGUNWARRIOR_02, 4});
        break;
    }
    return orders;
}

SWeaponWish WeaponWishes(int32_t balance)
{
    // The bands are tested from the lowest up, so each test needs only its upper bound. The middle
    // band, -6 to 6, asks for 24 weapons in all, the others for 16.
    if (balance < -12)
        return {16, 0};
    if (balance <= -7)
        return {12, 4};
    if (balance <= 6)
        return {12, 12};
    if (balance <= 12)
        return {4, 12};
    return {0, 16};
}

int FourthWeaponWish(int level, int32_t swordStrength, int32_t bowStrength, int32_t thirdStrength, uint32_t draw)
{
    // The eighth is truncated: strengths 50 and 49 give 12, so a third-kind strength of 11 still
    // gets a wish and 12 does not.
    const int64_t eighth = (static_cast<int64_t>(swordStrength) + bowStrength) / 8;
    if (level == 1 || swordStrength <= 10 || thirdStrength >= eighth)
        return 0;
    return 1 + static_cast<int>((draw >> 16) & 3);
}

int ArmourWish(int squadsWithoutArmour, int waitingArmoured)
{
    // Five squads without armour and two armoured units waiting give 3 / 2 = 1; a surplus of
    // waiting units is clamped to 0.
    return std::clamp((squadsWithoutArmour - waitingArmoured) / 2, 0, 2);
}

bool SoldierLimitReached(int32_t swordStrength, int32_t bowStrength, int32_t totalFighters, int limitAbsolute,
                         int limitRelative, int64_t teamStrength)
{
    const int64_t balance = static_cast<int64_t>(swordStrength) - 2 * static_cast<int64_t>(bowStrength);
    if (swordStrength <= 15 || bowStrength <= 10 || balance < -30 || balance > 30)
        return false;
    if (limitAbsolute <= 0 || limitAbsolute >= totalFighters)
        return false;
    // The percentage is truncated and must be exceeded: 40 percent of a team strength of 200 is
    // 80, so 80 fighters pass and 81 are stopped.
    return limitRelative <= 0 || limitRelative * teamStrength / 100 < totalFighters;
}

int NextIntruderCursor(int cursor)
{
    const int size = static_cast<int>(INTRUDER_KINDS.size());
    return cursor < 0 || cursor >= size - 1 ? 0 : cursor + 1;
}

bool FindGeologistTarget(int x, int y, int mapWidth, const GeologistCellQuery& cell, int& targetX, int& targetY)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    auto serves = [](const SGeologistCell& c) {
        return c.m_bOnMap && c.m_byGround == GEOLOGIST_GROUND && c.m_bReachable && c.m_bNotEnemy;
    };
    const int last = spiral.GetRingLast(50);
    // The stride is at least 1, so the loop always advances; index 640 is followed by 661.
    for (int i = spiral.GetRingFirst(12); i <= last; i += i / 32 + 1)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        const SGeologistCell here = cell(cx, cy);
        if (!here.m_bOnMap || here.m_byGround != GEOLOGIST_GROUND)
            continue;
        if (serves(here))
        {
            targetX = cx;
            targetY = cy;
            return true;
        }
        // The cell itself has just failed, so the row starts one to its right. The targets are
        // written only on success and stay untouched when the search returns false.
        for (int rx = cx + 1; rx <= cx + 13 && rx < mapWidth; ++rx)
            if (serves(cell(rx, cy)))
            {
                targetX = rx;
                targetY = cy;
                return true;
            }
    }
    return false;
}

int32_t MushroomFarmScore(const SMushroomFarmView& farm, int32_t nearDistance, int32_t farDistance)
{
    const int64_t a = farm.m_iTotalInfluence;
    const int64_t v = farm.m_iOwnInfluence;
    const int64_t d = farm.m_iDistance;
    const int64_t home = farm.m_iHomeDistance;
    // The distances and influences are never negative, so halving and the
    // eighth floor like the truncating division.
    int64_t score = farm.m_iRandom + 4 * (a - v) - home / 8 - v / 2 - d;
    // With nearDistance 40, a farm at distance 30 loses 80 here on top of the 30 already taken
    // off.
    if (d < nearDistance)
        score += 8 * (d - nearDistance);
    // A contested block with own influence up to 16 gains 50, and a home distance of 20 adds 30
    // more.
    if (a - v > 0 && v <= 16)
    {
        score += 50;
        if (home < 50)
            score += 50 - home;
    }
    if (home > farDistance)
        score += 32 * (farDistance - home);
    return Saturate(score);
}
}
