/*
 * Keeps one row of counters per player and derives fighting strength, land share and mana from
 * them. Game events change the counters through the Add, Remove and Count methods, which ignore
 * numbers out of range. Building changes recompute the strength at once, while UpdateDerived
 * refreshes all derived values and freezes the goods snapshot once the game has a result. Reset
 * must run before play, since it sets the base strength that UpdateStrength relies on. Save and
 * Load move the whole table.
 */
#include "logic/Statistic.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceOnce.h"
#include "Pathing/Tiling.h"
#include "Units/Building/BuildingInfo.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/PlayerManager.h"

#include <algorithm>
#include <cstring>

CStatistic g_cStatistic;

namespace
{
constexpr int32_t PLAIN_STRENGTH = 256;
constexpr int DARK_TRIBE = 3;
constexpr int FIRST_EYECATCHER = 64;
constexpr int LAST_EYECATCHER = 75;
constexpr int TIMED_VICTORY_MODE = 3;
constexpr int VERSION_1_COUNTERS = 1024;
constexpr int VERSION_2_COUNTERS = 989;

// A configured value of 0 or below gives way to the default, so CompressStrength does not divide
// by zero.
int32_t Divisor()
{
    const int32_t divisor = CConfigManager::GetInstance()->PeekInt("Logic", "FightingStrengthDivisor",
                                                                   CStatistic::DEFAULT_DIVISOR);
    return divisor > 0 ? divisor : CStatistic::DEFAULT_DIVISOR;
}

// The three construction costs of the building data (stone, boards, gold,
// in the record's order); without the data a building adds no value.
void GetConstructionCosts(int people, int type, int32_t (&costs)[3])
{
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    if (!table.IsLoaded())
    {
        // Static, so the trace is not repeated for each building. The costs stay as the caller set
        // them, which is zero.
        static const CTraceOnce s_Trace{"no building data: buildings add nothing to the building value"};
        s_Trace();
        return;
    }
    const SBuildingInfo& info = table.GetInfo(people, type);
    costs[0] = info.m_byStone;
    costs[1] = info.m_byBoards;
    costs[2] = info.m_byGold;
}

// Category 0 is counted as workers by the callers; 1, 6, 7 and 14 are neither workers nor soldiers
// and enter only the totals.
bool IsSoldierCategory(int category)
{
    return category != 0 && category != 1 && category != 6 && category != 7 && category != 14;
}
}  // namespace

// Maps building value to strength with falling gain: full up to 128, a half up to 256, a quarter
// up to 320, then an eighth, with a cap of 384. With a value of 3000, base 128 and divisor 1000
// the raw result is 768 + 128 = 896. The first surplus is 384, giving 512; the second is 128,
// giving 384; the last step gives 320 + 32 = 352. The sum is 64 bits wide so that the
// multiplication by 256 does not overflow.
int32_t CompressStrength(int64_t valueSum, int32_t base, int32_t divisor)
{
    int64_t e = (valueSum * PLAIN_STRENGTH + 127) / divisor + base;
    if (e > 128)
    {
        const int64_t surplus1 = (e - 128) / 2;
        e = 128 + surplus1;
        if (e > 256)
        {
            const int64_t surplus2 = (surplus1 - 128) / 2;
            e = 256 + surplus2;
            if (e > 320)
                e = 320 + (surplus2 - 64) / 2;
        }
    }
    return int32_t(std::clamp<int64_t>(e, INT32_MIN, 384));
}

// Empties the counters only; the frozen flag stays, and Reset is what lifts it.
void CStatistic::Clear()
{
    std::memset(m_aaiRows, 0, sizeof(m_aaiRows));
}

void CStatistic::Reset()
{
    Clear();
    m_bFrozen = false;
    const int count = g_cPlayerManager.GetPlayerCount();
    for (int p = 1; p < ROWS; ++p)
    {
        // The count is tested first, so no player information is asked for rows beyond the present
        // players.
        const bool dark = p <= count && g_cPlayerManager.GetInfo(p).m_iPeople == DARK_TRIBE;
        // A base of exactly 256 tells UpdateStrength to keep that strength fixed. The others get
        // less the more players there are: 128 for two, 64 for eight. With no players it is 192,
        // so the formula does not reach 256 by chance.
        At(p, StatPos::STRENGTH_BASE) = dark ? PLAIN_STRENGTH : 768 / (count + 4);
        UpdateStrength(p);
    }
}

int32_t CStatistic::Get(int player, int position) const
{
    // Positions count from 1 and the array from 0, hence the shift below. Row 0 can be read here.
    if (player < 0 || player >= ROWS || position < 1 || position > COUNTERS)
        return 0;
    return m_aaiRows[player][position - 1];
}

void CStatistic::AddGoods(int player, int good, int amount)
{
    if (!IsPlayer(player) || good < 0 || good >= GOODS || amount <= 0)
        return;
    At(player, StatPos::GOODS_HELD + good) += amount;
    At(player, StatPos::GOODS_HELD_TOTAL) += amount;
    // Until the freeze the snapshot follows each addition; afterwards it keeps the amounts held at
    // the end of the game.
    if (!m_bFrozen)
        At(player, StatPos::SNAPSHOT + good) = At(player, StatPos::GOODS_HELD + good);
}

void CStatistic::RemoveGoods(int player, int good, int amount)
{
    if (!IsPlayer(player) || good < 0 || good >= GOODS || amount <= 0)
        return;
    // Takes no more than is held, and the same amount from the total, so the two stay in step:
    // removing 5 of 3 takes 3 from both.
    const int32_t taken = std::min(amount, At(player, StatPos::GOODS_HELD + good));
    At(player, StatPos::GOODS_HELD + good) -= taken;
    At(player, StatPos::GOODS_HELD_TOTAL) -= taken;
}

void CStatistic::AddGoodsProduced(int player, int good, int amount)
{
    // Unlike AddGoods this does not test the amount, so a negative one lowers both counters.
    if (!IsPlayer(player) || good < 0 || good >= GOODS)
        return;
    At(player, StatPos::GOODS_PRODUCED + good) += amount;
    At(player, StatPos::GOODS_PRODUCED_TOTAL) += amount;
}

void CStatistic::IncSettlers(int player, int type, int category)
{
    if (!IsPlayer(player) || type < 0 || type > MAX_SETTLER_TYPE)
        return;
    ++At(player, StatPos::SETTLERS_ALIVE + type);
    ++At(player, StatPos::SETTLERS_ALIVE_TOTAL);
    if (category == 0)
        ++At(player, StatPos::WORKERS_ALIVE);
    else if (IsSoldierCategory(category))
        ++At(player, StatPos::SOLDIERS_ALIVE);
}

void CStatistic::DecSettlers(int player, int type, int category)
{
    if (!IsPlayer(player) || type < 0 || type > MAX_SETTLER_TYPE)
        return;
    // Each counter stops at 0 by itself, so a removal that was never counted in cannot make one
    // negative.
    const auto down = [this, player](int position) { At(player, position) = std::max(0, At(player, position) - 1); };
    down(StatPos::SETTLERS_ALIVE + type);
    down(StatPos::SETTLERS_ALIVE_TOTAL);
    if (category == 0)
        down(StatPos::WORKERS_ALIVE);
    else if (IsSoldierCategory(category))
        down(StatPos::SOLDIERS_ALIVE);
}

void CStatistic::CountSettlerMade(int player, int type)
{
    if (!IsPlayer(player) || type < 0 || type > MAX_SETTLER_TYPE)
        return;
    ++At(player, StatPos::SETTLERS_MADE + type);
    ++At(player, StatPos::SETTLERS_MADE_TOTAL);
}

void CStatistic::ChangeBuildingValue(int player, int type, int n)
{
    // Starts at zero because the cost lookup leaves the array alone when there is no building
    // data.
    int32_t costs[3] = {};
    GetConstructionCosts(g_cPlayerManager.GetInfo(player).m_iPeople, type, costs);
    // Part 1 takes the second cost value, part 2 the first, part 3 the third.
    const int32_t parts[3] = {n * costs[1], n * costs[0], n * costs[2]};
    // For two buildings costing 4 stone, 3 boards and 1 gold the parts grow by 6, 8 and 2 and the
    // building value by 16. Types 64 to 75 enter the eyecatcher parts as well, which gives them
    // extra weight in the strength. A negative n takes the same amounts back.
    for (int i = 0; i < 3; ++i)
    {
        At(player, StatPos::VALUE_PART_1 + i) += parts[i];
        At(player, StatPos::BUILDING_VALUE) += parts[i];
        if (type >= FIRST_EYECATCHER && type <= LAST_EYECATCHER)
            At(player, StatPos::EYECATCHER_PART_1 + i) += parts[i];
    }
    UpdateStrength(player);
}

void CStatistic::AddBuildings(int player, int type, int n)
{
    if (!IsPlayer(player) || type < 0 || type >= BUILDING_TYPES)
        return;
    At(player, StatPos::BUILDINGS_OWNED + type) += n;
    At(player, StatPos::BUILDINGS_OWNED_TOTAL) += n;
    ChangeBuildingValue(player, type, n);
}

void CStatistic::RemoveBuildings(int player, int type, int n)
{
    if (!IsPlayer(player) || type < 0 || type >= BUILDING_TYPES)
        return;
    At(player, StatPos::BUILDINGS_OWNED + type) -= n;
    At(player, StatPos::BUILDINGS_OWNED_TOTAL) -= n;
    // The costs are looked up again for the player's people, so the value returns to its old level
    // only if people and building data are those of the adding.
    ChangeBuildingValue(player, type, -n);
}

void CStatistic::CountBuildingBuilt(int player, int type, int n)
{
    if (!IsPlayer(player) || type < 0 || type >= BUILDING_TYPES)
        return;
    At(player, StatPos::BUILDINGS_BUILT + type) += n;
    At(player, StatPos::BUILDINGS_BUILT_TOTAL) += n;
}

void CStatistic::CountBuildingConquered(int newOwner, int oldOwner, int type)
{
    if (type < 0 || type >= BUILDING_TYPES)
        return;
    // Each side is tested alone, so a building taken from or by nobody still counts for the other
    // side. Owned counts and building value are not changed here.
    if (IsPlayer(newOwner))
        ++At(newOwner, StatPos::BUILDINGS_CONQUERED + type);
    if (IsPlayer(oldOwner))
        ++At(oldOwner, StatPos::BUILDINGS_LOST + type);
}

void CStatistic::AddResidentCount(int player, int amount)
{
    if (IsPlayer(player))
        At(player, StatPos::RESIDENTS) += amount;
}

void CStatistic::AddVehicles(int player, int type, int n)
{
    if (!IsPlayer(player) || type < 0 || type >= VEHICLE_TYPES || n <= 0)
        return;
    At(player, StatPos::VEHICLES_OWNED + type) += n;
    At(player, StatPos::VEHICLES_OWNED_TOTAL) += n;
}

void CStatistic::RemoveVehicles(int player, int type, int n)
{
    if (!IsPlayer(player) || type < 0 || type >= VEHICLE_TYPES || n <= 0)
        return;
    // Limited to the number owned, so type counter and total fall by the same amount.
    const int32_t taken = std::min(n, At(player, StatPos::VEHICLES_OWNED + type));
    At(player, StatPos::VEHICLES_OWNED + type) -= taken;
    At(player, StatPos::VEHICLES_OWNED_TOTAL) -= taken;
}

void CStatistic::AddVehiclesMade(int player, int type, int n)
{
    if (!IsPlayer(player) || type < 0 || type >= VEHICLE_TYPES)
        return;
    At(player, StatPos::VEHICLES_MADE + type) += n;
    At(player, StatPos::VEHICLES_MADE_TOTAL) += n;
}

void CStatistic::CountSettlerKill(int attacker, int owner, int type)
{
    if (!IsPlayer(attacker) || type < 0 || type > MAX_SETTLER_TYPE)
        return;
    ++At(attacker, StatPos::SETTLERS_DESTROYED + type);
    ++At(attacker, StatPos::SETTLERS_DESTROYED_TOTAL);
    // The owner's loss is counted here, so a caller must not report the same death to
    // CountSettlerLoss again. When the attacker is no player the method has already returned, and
    // the loss needs its own call.
    CountSettlerLoss(owner, type);
}

void CStatistic::CountSettlerLoss(int owner, int type)
{
    if (!IsPlayer(owner) || type < 0 || type > MAX_SETTLER_TYPE)
        return;
    ++At(owner, StatPos::SETTLERS_LOST + type);
    ++At(owner, StatPos::SETTLERS_LOST_TOTAL);
}

// Positions 860 + type run up to the total at 921; so do the losses.
constexpr int VEHICLE_KILL_TYPES = StatPos::VEHICLES_DESTROYED_TOTAL - StatPos::VEHICLES_DESTROYED;

void CStatistic::CountVehicleKill(int attacker, int owner, int type)
{
    // The limit is the room before the total, 921 - 860 = 61 types; a higher type would be added
    // to the total or the counters behind it.
    if (!IsPlayer(attacker) || type < 0 || type >= VEHICLE_KILL_TYPES)
        return;
    ++At(attacker, StatPos::VEHICLES_DESTROYED + type);
    ++At(attacker, StatPos::VEHICLES_DESTROYED_TOTAL);
    CountVehicleLoss(owner, type);
}

void CStatistic::CountVehicleLoss(int owner, int type)
{
    if (!IsPlayer(owner) || type < 0 || type >= VEHICLE_KILL_TYPES)
        return;
    ++At(owner, StatPos::VEHICLES_LOST + type);
    ++At(owner, StatPos::VEHICLES_LOST_TOTAL);
}

void CStatistic::CountMilitaryBuildingLost(int player)
{
    if (IsPlayer(player))
        ++At(player, StatPos::MILITARY_LOST);
}

// Makes the starting settlers, buildings, goods and vehicles count as made by the player. It
// overwrites the made counters instead of adding to them, so it belongs after the start position
// is counted in and before anything is produced.
void CStatistic::InitStartValues()
{
    for (int p = 1; p < ROWS; ++p)
    {
        for (int t = 0; t <= MAX_SETTLER_TYPE; ++t)
            At(p, StatPos::SETTLERS_MADE + t) = At(p, StatPos::SETTLERS_ALIVE + t);
        At(p, StatPos::SETTLERS_MADE_TOTAL) = At(p, StatPos::SETTLERS_ALIVE_TOTAL);
        for (int t = 0; t < BUILDING_TYPES; ++t)
            At(p, StatPos::BUILDINGS_BUILT + t) = At(p, StatPos::BUILDINGS_OWNED + t);
        At(p, StatPos::BUILDINGS_BUILT_TOTAL) = At(p, StatPos::BUILDINGS_OWNED_TOTAL);
        for (int g = 0; g < GOODS; ++g)
            At(p, StatPos::GOODS_PRODUCED + g) = At(p, StatPos::GOODS_HELD + g);
        At(p, StatPos::GOODS_PRODUCED_TOTAL) = At(p, StatPos::GOODS_HELD_TOTAL);
        for (int t = 0; t < VEHICLE_TYPES; ++t)
            At(p, StatPos::VEHICLES_MADE + t) = At(p, StatPos::VEHICLES_OWNED + t);
        At(p, StatPos::VEHICLES_MADE_TOTAL) = At(p, StatPos::VEHICLES_OWNED_TOTAL);
    }
}

void CStatistic::UpdateStrength(int player)
{
    if (!IsPlayer(player))
        return;
    const int32_t base = At(player, StatPos::STRENGTH_BASE);
    int32_t offensive = PLAIN_STRENGTH;
    int32_t defensive = PLAIN_STRENGTH;
    // With the fixed base, buildings have no influence and both strengths stay at 256.
    if (base != PLAIN_STRENGTH)
    {
        // The third part counts double: parts of 6, 8 and 2 give 6 + 8 + 4 = 18. Widening before
        // the doubling avoids overflow.
        const auto sum = [this, player](int first) {
            return int64_t(At(player, first + 1)) + 2 * int64_t(At(player, first + 2)) + At(player, first);
        };
        const int64_t v = sum(StatPos::VALUE_PART_1);
        int64_t w = 2 * sum(StatPos::EYECATCHER_PART_1);
        const int kind = g_cPlayerManager.GetInfo(player).m_iKind;
        const IComputerPlayerSteps& computerPlayers = Service<IComputerPlayerSteps>();
        // For these computer players the eyecatcher share is replaced by the building value
        // itself, so their value counts twice whatever eyecatchers they own.
        if (g_pGameType && (kind == 2 || kind == 3) && computerPlayers.GetAIFlag() &&
            computerPlayers.GetAIPlayerLevel(player) >= 2)
            w = v;
        int32_t e = CompressStrength(v + w, base, Divisor());
        // This mode quarters the strength but keeps it at 1 or more: 200 becomes 50, and 3 becomes
        // 1.
        if (g_pGameInfoRecord && g_pGameInfoRecord->m_iGameMode == TIMED_VICTORY_MODE)
            e = e < 4 ? 1 : e / 4;
        offensive = e;
        // Above 256 only half of the surplus helps the defence: 352 gives 304, while 200 stays
        // 200.
        defensive = e <= PLAIN_STRENGTH ? PLAIN_STRENGTH : PLAIN_STRENGTH + (e - PLAIN_STRENGTH) / 2;
    }
    At(player, StatPos::OFFENSIVE) = offensive;
    At(player, StatPos::DEFENSIVE) = defensive;
    // The highest values only rise here, so they keep the peak when buildings are lost.
    At(player, StatPos::HIGHEST_OFFENSIVE) = std::max(At(player, StatPos::HIGHEST_OFFENSIVE), offensive);
    At(player, StatPos::HIGHEST_DEFENSIVE) = std::max(At(player, StatPos::HIGHEST_DEFENSIVE), defensive);
}

int CStatistic::GetFightingStrength(int player, bool defending) const
{
    // Anyone who is not a player fights at the plain strength of 256.
    if (!IsPlayer(player))
        return PLAIN_STRENGTH;
    return Get(player, defending ? StatPos::DEFENSIVE : StatPos::OFFENSIVE);
}

void CStatistic::UpdateLandShare(int player)
{
    if (!IsPlayer(player))
        return;
    // The share is a whole percentage rounded down, so 1 cell of 3 gives 33. The product is formed
    // in 64 bits because the cell count times 100 can exceed 32 bits.
    const int land = g_Tiling.GetLandCellCount();
    // A map without land gives every player a share of 0.
    const int32_t share = land > 0 ? int32_t(int64_t(g_Tiling.GetOwnerLandCells(player)) * 100 / land) : 0;
    At(player, StatPos::LAND_SHARE) = share;
    At(player, StatPos::HIGHEST_LAND_SHARE) = std::max(At(player, StatPos::HIGHEST_LAND_SHARE), share);
}

void CStatistic::UpdateDerived()
{
    for (int p = 1; p < ROWS; ++p)
    {
        UpdateLandShare(p);
        const SMagicValues& magic = g_cPlayerManager.GetGameData(p).m_Magic;
        At(p, StatPos::MANA) = magic.Get(SMagicValues::MANA);
        At(p, StatPos::MANA_COLLECTED) = magic.Get(SMagicValues::MANA_COLLECTED);
        UpdateStrength(p);
    }
    // Asked on each update, but only the first call after a result takes the snapshot, as Freeze
    // returns at once when already frozen.
    if (g_pGameType && g_pGameType->m_iResultValue > 0)
        Freeze();
}

void CStatistic::Freeze()
{
    if (m_bFrozen)
        return;
    // Set before the copy; from here on AddGoods leaves the snapshot alone.
    m_bFrozen = true;
    for (int p = 0; p < ROWS; ++p)
        for (int g = 0; g < GOODS; ++g)
            At(p, StatPos::SNAPSHOT + g) = At(p, StatPos::GOODS_HELD + g);
}

void CStatistic::Save(IKZChunk& chunk)
{
    // Refreshes the derived counters first so that the saved rows agree with the present state.
    // Saving can therefore also freeze the snapshot.
    UpdateDerived();
    chunk.WriteTag(GUARD);
    chunk.WriteInt(VERSION);
    // Row 0 is written too, and Load expects the rows in this same order.
    for (const auto& row : m_aaiRows)
        for (const int32_t value : row)
            chunk.WriteInt(uint32_t(value));
}

void CStatistic::Load(IKZChunk& chunk)
{
    chunk.ReadTag(GUARD);
    const uint32_t version = chunk.ReadInt();
    int counters = 0;
    // The version decides how many counters each row holds in the file. COUNTERS must not fall
    // below 1024, or rows of version 1 would run past the local array.
    switch (version)
    {
    case 1: counters = VERSION_1_COUNTERS; break;
    case 2: counters = VERSION_2_COUNTERS; break;
    case 3: counters = COUNTERS; break;
    default: throw CKZInvalidMapException();
    }
    // Read into a zeroed copy first: counters that a shorter version lacks become 0, and a read
    // that throws leaves the present table whole.
    int32_t rows[ROWS][COUNTERS] = {};
    for (auto& row : rows)
        for (int i = 0; i < counters; ++i)
            row[i] = int32_t(chunk.ReadInt());
    // Only the counters are replaced; the frozen flag is not part of the chunk and keeps its
    // value.
    std::memcpy(m_aaiRows, rows, sizeof(rows));
}
