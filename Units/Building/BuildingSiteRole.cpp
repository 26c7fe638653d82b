/*
 * Runs a building from placement to completion as a state machine that LogicUpdate advances, one
 * pass per scheduled update. Init copies the costs from the building's record and LayOut prepares
 * the map and picks the first state; after that each state asks the economy sector for what it
 * lacks and checks whether it may move on. Work arrives from outside between updates: OnDigStep
 * lowers the cells to dig and AddBuildProgress raises the work done, and the next update sees the
 * new totals. Urgent sites also hold reservations in counters shared by the whole sector, so
 * whatever ActivateUrgent adds has to be taken off again by DeactivateUrgent. That is why
 * completion, stopping and removal all release them.
 */
#include "Units/Building/BuildingSiteRole.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/GoodTypes.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Pathing/Tiling.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/GroundChangeRule.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CBuildingSiteRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// Selects one of the four reservations of an urgent site. The switches in ActivateUrgent and
// DeactivateUrgent handle URGENT_BUILDERS in their default branch, so a new value would be treated
// as builders until it gets its own case.
enum EUrgent { URGENT_BOARDS, URGENT_STONE, URGENT_DIGGERS, URGENT_BUILDERS };
constexpr int DECO_SITE_BORDER = 123;
constexpr int AI_SITE_PLACED = 5;
// Upper bound for the goods lying on one pile plus those announced for it; RequestMaterials orders
// nothing more once it is reached.
constexpr int MAX_ON_THE_WAY = 8;
constexpr uint8_t SITE_GROUND = GroundType::PATH;

int CellOf(int x, int y) { return g_WorldManager.GetCellIndex(x, y); }

// An empty construction-site pile of the good, registered with the site's
// building; its id, 0 when none was made.
uint16_t CreateSitePile(int x, int y, int good, int buildingId)
{
    const int id = g_cPileMgr.CreatePile(x, y, good, 0, PileKind::BUILDING_SITE, 0, 0, 0, 0);
    if (CPile* pile = PileMgr::GetPile(id))
        pile->RegisterWithEntity(buildingId);
    return uint16_t(id);
}
}  // namespace

int CBuildingSiteRole::GetLying(int pileId)
{
    const CPile* pile = PileMgr::GetPile(pileId);
    return pile ? pile->GetAmount() : 0;
}

// One field list serves both loading and saving, so the two cannot drift apart. The order of the
// calls is the stream format: moving, adding or removing a line changes what every later field
// reads. The reserved locals hold a place in the stream: they are written as zero, and what is
// read into them is dropped.
template <class TSelf, class TVisitor>
void CBuildingSiteRole::Fields(TSelf& self, TVisitor& v)
{
    const int32_t zero32 = 0;
    const uint8_t zero8 = 0;
    const uint16_t zero16 = 0;
    const bool zeroBool = false;
    int32_t reserved32 = zero32;
    uint8_t reserved8 = zero8;
    uint16_t reserved16 = zero16;
    bool reservedBool = zeroBool;
    // Drawing follows the work gradually; the stream keeps the logic's value.
    int32_t shownWork = 0;
    v.Version(OWN_VERSION);
    v.Field(reserved32);
    // -1 means that no slot is held; other values index the digger table, hence the upper bound.
    v.Field(self.m_iDigSlot, FIELD.InRange(-1, CBuildingMgr::DIG_SLOTS - 1));
    v.Field(self.m_iWantedDiggers);
    v.Field(self.m_iCellsToDig);
    v.Field(self.m_bySiteState);
    v.Field(self.m_byDiggers);
    v.Field(reserved8);
    v.Field(reserved8);
    v.Field(self.m_byBuilders);
    v.Field(self.m_byBuilderPosIndex);
    v.Field(self.m_byBoardsUsed);
    v.Field(self.m_byStoneUsed);
    v.Field(self.m_byGoldUsed);
    v.Field(self.m_iWorkDone);
    v.Field(self.m_iTotalWork);
    v.Field(self.m_iRevealScale);
    v.Field(self.m_iImageRef);
    v.Field(shownWork);
    v.Field(self.m_wBoardsPile);
    v.Field(self.m_wStonePile);
    v.Field(self.m_wGoldPile);
    v.Field(reserved16);
    v.Field(self.m_bUrgent);
    v.Field(self.m_bUrgentDiggers);
    v.Field(self.m_bUrgentBuilders);
    v.Field(self.m_bUrgentBoards);
    v.Field(self.m_bUrgentStone);
    v.Field(reservedBool);
    v.Field(self.m_iNextStage);
}

CBuildingSiteRole::CBuildingSiteRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // The value is read as a floating-point token although Store writes an integer, so both forms
    // load. The limit of 2e9 lies below the int32_t maximum of 2147483647, which keeps the cast
    // defined. Anything unusable becomes 0, and GetBuildProgressPercent then divides by 1 instead.
    const double base = ReadFloatToken(stream);
    m_iPercentBase = std::isfinite(base) && base >= 0 && base < 2e9 ? int32_t(base) : 0;
}

// Base part, field list and percent base must keep this order, because the stream constructor
// reads them back in the same sequence.
void CBuildingSiteRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
    WriteInteger(stream, m_iPercentBase);
}

// The needed amounts and the builder number are not in the stream, so they are fetched from the
// record both for a new site and after loading.
void CBuildingSiteRole::ReadRecord(const CBuilding& building)
{
    BindInfo(building);
    m_byBuilderNumber = m_pInfo->m_byBuilderNumber;
    m_byBoardsNeeded = m_pInfo->m_byBoards;
    m_byStoneNeeded = m_pInfo->m_byStone;
    m_byGoldNeeded = m_pInfo->m_byGold;
}

void CBuildingSiteRole::Init(CBuilding& building)
{
    ReadRecord(building);
    m_byBoardsUsed = m_byStoneUsed = m_byGoldUsed = 0;
    // Each unit of material stands for WORK_PER_UNIT work: 4 boards and 2 stone give 6 * 200 =
    // 1200. The reveal scale is then 131070 / 1200 = 109, so that half of the work uses up roughly
    // one full range of 65535 in GetDrawInfo.
    m_iTotalWork = (m_byBoardsNeeded + m_byStoneNeeded + m_byGoldNeeded) * WORK_PER_UNIT;
    // A type without costs has nothing to reveal; it stands at once when built.
    m_iRevealScale = m_iTotalWork > 0 ? REVEAL_FULL / m_iTotalWork : 0;
    // SetDigWork computes the same sum, so the base comes out right whichever of the two runs
    // first.
    m_iPercentBase = m_iTotalWork + m_iCellsToDig;
    building.SetStateFlags(BuildingFlag::WORK | BuildingFlag::SITE_LAID_OUT);
    building.ClearStateFlags(BuildingFlag::IN_OPERATION);
    m_wBuildingId = building.GetId();
    // Without map layers the state stays as it was; for a fresh role that is 0, which LogicUpdate
    // ignores.
    if (g_WorldManager.HasLayers())
        LayOut(building);
    building.ScheduleUpdate(16);
    Service<IGameSession>().OnAIEvent(AI_SITE_PLACED, building.GetPlayer(), building.GetId(), 0);
}

void CBuildingSiteRole::AfterLoad(CBuilding& building)
{
    ReadRecord(building);
    if (m_pInfo->m_byWaterSide && m_bySiteState == BUILDING)
        MarkWaterCells(building);
}

// Claims the footprint on the map, puts up the border decorations, creates the piles and chooses
// the first state. It writes to the map directly, so the layers must exist.
void CBuildingSiteRole::LayOut(CBuilding& building)
{
    const int bx = building.GetX();
    const int by = building.GetY();
    const SBuildingInfo& r = *m_pInfo;
    // The mushroom farm gets no ground change, border or piles; it goes straight to the GROWING
    // states, which need neither goods nor settlers.
    if (building.GetType() == BuildingType::MUSHROOMFARM)
    {
        ForEachCell(r, r.m_BuildingPosLines, [&](int dx, int dy) {
            const int cell = CellOf(bx + dx, by + dy);
            g_WorldManager.SetStaticObjectId(cell, 0);
            g_WorldManager.SetFlag(cell, CellFlag::BUILDING);
        });
        // This has to follow the loop, which zeroes the object id of each footprint cell and would
        // wipe the building's own entry.
        g_WorldManager.SetStaticObjectId(building.GetMapIndex(), building.GetId());
        m_bySiteState = GROWING_SETUP;
        return;
    }
    // For each of the six directions, the outermost footprint cell found so far and its ring. Ring
    // 0 means that there is none in that direction.
    int bestRing[6] = {};
    int bestCell[6][2] = {};
    const CSpiralTable& spiral = CSpiralTable::Get();
    ForEachCell(r, r.m_BuildingPosLines, [&](int dx, int dy) {
        const int x = bx + dx;
        const int y = by + dy;
        const int cell = CellOf(x, y);
        CRenderMap& render = *g_WorldManager.GetRenderLayer();
        if (IsGroundChangeAllowed(render.GetCells(), render.GetWidth(), render.GetHeight(), x, y, SITE_GROUND))
            g_WorldManager.SetGroundTypeAndRetile(cell, SITE_GROUND);
        g_WorldManager.SetStaticObjectId(cell, 0);
        g_WorldManager.SetFlag(cell, CellFlag::BUILDING);
        // The centre cell lies in no direction, so it cannot carry a border decoration.
        if (dx == 0 && dy == 0)
            return;
        const int ring = GetHexDistance(dx, dy);
        // The direction of an offset is stored only in the spiral table, so the ring is searched
        // for the entry with the same offset.
        for (int i = spiral.GetRingFirst(ring); i <= spiral.GetRingLast(ring); ++i)
        {
            if (spiral[i].m_cDx == dx && spiral[i].m_cDy == dy)
            {
                const int d = spiral[i].m_byDirection % 6;
                // With >= the later of two cells on the same ring wins, so the order of the
                // position lines decides where the decoration stands.
                if (ring >= bestRing[d])
                {
                    bestRing[d] = ring;
                    bestCell[d][0] = x;
                    bestCell[d][1] = y;
                }
                break;
            }
        }
    });
    for (int d = 0; d < 6; ++d)
    {
        if (bestRing[d] >= 1)
            Service<IGameSession>().PlaceDecoration(DECO_SITE_BORDER, bestCell[d][0], bestCell[d][1]);
    }
    g_WorldManager.SetStaticObjectId(building.GetMapIndex(), building.GetId());
    const int fx = MapPosX(uint32_t(building.GetFlagPos()));
    const int fy = MapPosY(uint32_t(building.GetFlagPos()));
    // The piles stand around the flag: boards at x + 1, stone at x - 1, gold at y + 1. A material
    // that is not needed keeps pile id 0, which the other methods take as a sign to skip it.
    if (m_byBoardsNeeded)
        m_wBoardsPile = CreateSitePile(fx + 1, fy, BuildingGood::BOARD, building.GetId());
    if (m_byStoneNeeded)
        m_wStonePile = CreateSitePile(fx - 1, fy, BuildingGood::STONE, building.GetId());
    if (m_byGoldNeeded)
        m_wGoldPile = CreateSitePile(fx, fy + 1, BuildingGood::GOLDBAR, building.GetId());
    // Mines are not levelled and start at the foundation.
    m_bySiteState = r.m_byKind == HouseKind::MINE ? FOUNDATION : LEVELLING;
    // Waterside types claim two further sets of cells. The blocking ones also lose their object
    // id, while the free ones only get the flag.
    if (r.m_byWaterSide)
    {
        ForEachCell(r, r.m_WaterAndBlockPosLines, [&](int dx, int dy) {
            const int cell = CellOf(bx + dx, by + dy);
            g_WorldManager.SetStaticObjectId(cell, 0);
            g_WorldManager.SetFlag(cell, CellFlag::BUILDING);
        });
        ForEachCell(r, r.m_WaterFreePosLines,
                    [&](int dx, int dy) { g_WorldManager.SetFlag(CellOf(bx + dx, by + dy), CellFlag::BUILDING); });
    }
}

// Fewer than two cells count as nothing to dig, and m_iDigSlot is then left untouched. Otherwise
// about one digger per 32 cells is wanted: 40 cells give (56 >> 5) + 1 = 2, 100 cells give 4, and
// from 208 cells on the cap of 8 applies. The result should not change while the digger
// reservation is held, because DeactivateUrgent subtracts the current value from the sector
// counter.
void CBuildingSiteRole::SetDigWork(int slot, int cells)
{
    if (cells < 2)
    {
        m_iCellsToDig = 0;
        m_iWantedDiggers = 0;
    }
    else
    {
        m_iDigSlot = slot;
        m_iCellsToDig = cells;
        m_iWantedDiggers = std::min(8, ((cells + 16) >> 5) + 1);
    }
    m_iPercentBase = m_iTotalWork + m_iCellsToDig;
}

// A building with sector id 0 has no counters, so callers must handle null.
SUrgentSiteCounters* CBuildingSiteRole::Counters(const CBuilding& building) const
{
    const int sector = building.GetEcoSectorId();
    return sector ? Service<IEcoSectorService>().GetUrgentSiteCounters(sector) : nullptr;
}

int CBuildingSiteRole::GetEcoSectorId() const
{
    const CBuilding* building = GetBuilding(m_wBuildingId);
    return building ? building->GetEcoSectorId() : 0;
}

void CBuildingSiteRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    // Rescheduling comes before the early returns, so a stopped site or one without a sector keeps
    // being polled and carries on when the condition clears.
    building.ScheduleUpdate(UPDATE_DELAY);
    if (!building.HasStateFlags(BuildingFlag::WORK))
        return;
    const bool mushroom = building.GetType() == BuildingType::MUSHROOMFARM;
    const int sector = building.GetEcoSectorId();
    // Sites other than the mushroom farm take settlers and goods from their sector, so they wait
    // while there is none or while nobody owns it.
    if (!mushroom && (sector == 0 || Service<IEcoSectorService>().GetSectorPlayer(sector) == 0))
        return;
    switch (m_bySiteState)
    {
        case LEVELLING:
            if (m_iCellsToDig <= 0)
            {
                EndDigging(building.GetPlayer());
                return;
            }
            RequestDigger(building, sector);
            // Materials are ordered only when the levelling nears its end, at fewer than 25 cells
            // per digger. With 4 diggers, 100 cells give 25 and the site waits; 99 cells give 24
            // and the state changes.
            if (m_byDiggers > 0 && m_iCellsToDig / m_byDiggers < 25)
                m_bySiteState = LEVELLING_SUPPLIED;
            return;
        case LEVELLING_SUPPLIED:
            if (m_iCellsToDig <= 0)
            {
                EndDigging(building.GetPlayer());
                return;
            }
            RequestDigger(building, sector);
            RequestMaterials(building, sector);
            return;
        // Goods are already ordered while the site waits for units to leave the footprint;
        // PrepareFootprint is tried again on each update until it succeeds.
        case FOUNDATION:
            RequestMaterials(building, sector);
            if (PrepareFootprint(building))
                m_bySiteState = BUILDING;
            return;
        case BUILDING:
            RequestBuilder(building, sector);
            RequestMaterials(building, sector);
            // A type without costs passes this test on the first update in this state, since 0 >=
            // 0.
            if (m_iWorkDone >= m_iTotalWork)
            {
                ClearFootprintObjects(building);
                Complete(building);
            }
            return;
        case GROWING_SETUP:
            // Setup marks the blocking cells once and falls through, so the first check for free
            // cells happens in the same update.
            ForEachCell(*m_pInfo, m_pInfo->m_BlockPosLines, [&](int dx, int dy) {
                const int cell = CellOf(building.GetX() + dx, building.GetY() + dy);
                g_WorldManager.GetWalkCountLayer()->SetMoveCost(size_t(cell), MoveCost::OBJECT);
                g_WorldManager.SetFlag(cell, CellFlag::SINGLE_OBJECT);
            });
            m_bySiteState = GROWING_WAIT;
            [[fallthrough]];
        case GROWING_WAIT:
        {
            bool free = true;
            ForEachCell(*m_pInfo, m_pInfo->m_BlockPosLines, [&](int dx, int dy) {
                free = free && IsBlockFree(building.GetX() + dx, building.GetY() + dy);
            });
            if (!free)
                return;
            // The farm waits in GROWING_DONE while the effect plays. The clamp keeps the delay
            // between 1 and 31 whatever duration is reported.
            const int duration = Service<IGameSession>().AddEffect(EBuildingEffect::MUSHROOMFARM_BUILD,
                                                                           building.GetX(), building.GetY());
            building.ScheduleUpdate(std::clamp(duration, 1, 31));
            building.PlaceFootprint();
            m_bySiteState = GROWING_DONE;
            return;
        }
        case GROWING_DONE:
            // The building's id moves from the static object layer to the moving entity layer, as
            // PrepareFootprint does for the other types.
            g_WorldManager.SetMovingEntityId(building.GetMapIndex(), building.GetId());
            g_WorldManager.SetStaticObjectId(building.GetMapIndex(), 0);
            building.ClearStateFlags(BuildingFlag::SITE_LAID_OUT);
            building.SetStateFlags(BuildingFlag::IN_OPERATION);
            building.FinishConstruction();
            return;
        default:
            return;
    }
}

bool CBuildingSiteRole::IsBlockFree(int x, int y) const
{
    return g_WorldManager.GetMovingEntityId(CellOf(x, y)) == 0 && g_WorldManager.CheckCellAndNeighbours(x, y);
}

// Blocks the footprint and reports whether it is clear. Cost and flag are set even on cells that
// are still occupied, and again on each retry, which changes nothing further. The building is
// entered on the map only once all tested cells are free, so a false result leaves that part
// undone.
bool CBuildingSiteRole::PrepareFootprint(CBuilding& building)
{
    const int bx = building.GetX();
    const int by = building.GetY();
    bool free = true;
    auto block = [&](int x, int y) {
        const int cell = CellOf(x, y);
        g_WorldManager.GetWalkCountLayer()->SetMoveCost(size_t(cell), MoveCost::OBJECT);
        g_WorldManager.SetFlag(cell, CellFlag::SINGLE_OBJECT);
        if (!IsBlockFree(x, y))
            free = false;
    };
    ForEachCell(*m_pInfo, m_pInfo->m_BlockPosLines, [&](int dx, int dy) { block(bx + dx, by + dy); });
    if (m_pInfo->m_byWaterSide)
    {
        ForEachCell(*m_pInfo, m_pInfo->m_WaterAndBlockPosLines, [&](int dx, int dy) {
            const int cell = CellOf(bx + dx, by + dy);
            // A cell that is already blocked needs no new marks, and only a unit standing on it
            // counts as an obstacle; the neighbour check in IsBlockFree is left out for it.
            if (g_WorldManager.HasFlag(cell, CellFlag::BLOCKED))
            {
                if (g_WorldManager.GetMovingEntityId(cell) != 0)
                    free = false;
            }
            else
            {
                block(bx + dx, by + dy);
            }
            g_WorldManager.SetStaticObjectId(cell, 0);
            g_WorldManager.SetFlag(cell, CellFlag::BUILDING);
        });
    }
    const int kind = m_pInfo->m_byKind;
    const bool military = kind == HouseKind::MILITARY || kind == HouseKind::CASTLE;
    const int doorX = MapPosX(uint32_t(building.GetDoorPos()));
    const int doorY = MapPosY(uint32_t(building.GetDoorPos()));
    if (military)
    {
        // The lambda reports through free, so the footprint's result is parked in doorFree while
        // the door cell is tested. After the second swap each variable holds its own result again,
        // so an occupied footprint is still noticed below even when the door is clear.
        bool doorFree = true;
        std::swap(doorFree, free);
        block(doorX, doorY);
        std::swap(doorFree, free);
        if (!doorFree)
            return false;
    }
    if (!free)
        return false;
    if (military)
        g_Tiling.BlockCell(doorX, doorY);
    g_WorldManager.SetMovingEntityId(building.GetMapIndex(), building.GetId());
    building.PlaceFootprint();
    g_WorldManager.SetStaticObjectId(building.GetMapIndex(), 0);
    return true;
}

// Calls at most one digger per update. The digger is counted as soon as the call succeeds, not on
// arrival, so later updates do not call a replacement for one still walking.
void CBuildingSiteRole::RequestDigger(CBuilding& building, int sector)
{
    if (m_iCellsToDig <= 0)
        return;
    IEcoSectorService& eco = Service<IEcoSectorService>();
    const SUrgentSiteCounters* counters = eco.GetUrgentSiteCounters(sector);
    const int reserved = counters ? counters->m_iDiggersReserved : 0;
    // Diggers reserved by urgent sites are off limits to the others: with 3 reserved, a sector
    // must have at least 4 before this site may call one.
    if (!m_bUrgentDiggers && eco.GetSettlerAmount(sector, SETTLER_DIGGER) <= reserved)
        return;
    // Near the end another digger is not worth calling: 30 cells shared by 4 diggers give 7, which
    // is below 10.
    if (m_byDiggers > 0 && m_iCellsToDig / m_byDiggers < 10)
        return;
    if (m_iWantedDiggers - m_byDiggers <= 0)
        return;
    if (eco.CallFreeSettler(sector, SETTLER_DIGGER, building.GetId()) != 0)
        ++m_byDiggers;
}

void CBuildingSiteRole::RequestBuilder(CBuilding& building, int sector)
{
    // Builders are called only when at least one pile has a good they could use.
    if (!HasBuildingMaterial())
        return;
    IEcoSectorService& eco = Service<IEcoSectorService>();
    const SUrgentSiteCounters* counters = eco.GetUrgentSiteCounters(sector);
    const int reserved = counters ? counters->m_iBuildersReserved : 0;
    if (!m_bUrgentBuilders && eco.GetSettlerAmount(sector, SETTLER_BUILDER) <= reserved)
        return;
    if (m_byBuilders >= m_byBuilderNumber)
        return;
    if (eco.CallFreeSettler(sector, SETTLER_BUILDER, building.GetId()) != 0)
        ++m_byBuilders;
}

int CBuildingSiteRole::Missing(int good) const
{
    const int lying = GetLying(GetPile(good));
    const int needed = good == BuildingGood::BOARD ? m_byBoardsNeeded : good == BuildingGood::STONE ? m_byStoneNeeded : m_byGoldNeeded;
    // Goods used have left the pile, so both amounts are subtracted: 6 needed, 2 used and 1 lying
    // leave 3. Goods merely announced still count as missing.
    return std::max(0, needed - GetUsed(good) - lying);
}

void CBuildingSiteRole::RequestMaterials(CBuilding& building, int sector)
{
    // An urgent site keeps its board and stone reservations only while goods are missing. Dropping
    // the last reservation of any kind also ends the urgency itself, in DeactivateUrgent.
    if (m_bUrgent)
    {
        if (m_byBoardsNeeded && Missing(BuildingGood::BOARD) != 0)
            ActivateUrgent(building, URGENT_BOARDS);
        else
            DeactivateUrgent(building, URGENT_BOARDS);
        if (m_byStoneNeeded && Missing(BuildingGood::STONE) != 0)
            ActivateUrgent(building, URGENT_STONE);
        else
            DeactivateUrgent(building, URGENT_STONE);
    }
    if (m_byDiggers == 0 && m_bySiteState < LEVELLING_SUPPLIED)
        return;
    IEcoSectorService& eco = Service<IEcoSectorService>();
    const SUrgentSiteCounters* counters = eco.GetUrgentSiteCounters(sector);
    // Boards and stone are held back from this site while the sector has urgent sites for them,
    // unless it holds that reservation itself. Gold has no such reservation and may always be
    // ordered.
    const struct
    {
        int good;
        int pile;
        int needed;
        int used;
        bool allowed;
    } rows[] = {
        {BuildingGood::BOARD, m_wBoardsPile, m_byBoardsNeeded, m_byBoardsUsed,
         !counters || counters->m_iUrgentBoardSites == 0 || m_bUrgentBoards},
        {BuildingGood::STONE, m_wStonePile, m_byStoneNeeded, m_byStoneUsed,
         !counters || counters->m_iUrgentStoneSites == 0 || m_bUrgentStone},
        {BuildingGood::GOLDBAR, m_wGoldPile, m_byGoldNeeded, m_byGoldUsed, true},
    };
    for (const auto& row : rows)
    {
        if (row.pile == 0 || !row.allowed)
            continue;
        const CPile* pile = PileMgr::GetPile(row.pile);
        const int onTheWay = pile ? pile->GetAmount() + pile->GetAnnounced() : 0;
        // One unit per material is requested in each update. With 12 needed and 2 used, 10 are
        // still open, but ordering pauses at 8 lying or announced and resumes as the builders use
        // them up.
        if (onTheWay < row.needed - row.used && onTheWay < MAX_ON_THE_WAY)
            eco.AddBuildingNeed(sector, building.GetId(), row.good);
    }
}

// Takes one unit of material each time the work crosses the next multiple of WORK_PER_UNIT. With 2
// boards and 1 stone, the boards go at 200 and 400 and the stone at 600. If no pile has a free
// good, m_iNextStage stays put and the next call tries again.
void CBuildingSiteRole::AddBuildProgress(int amount)
{
    m_iWorkDone += amount;
    if (m_iWorkDone < m_iNextStage * WORK_PER_UNIT)
        return;
    struct
    {
        uint16_t pile;
        uint8_t needed;
        uint8_t* used;
    } rows[] = {{m_wBoardsPile, m_byBoardsNeeded, &m_byBoardsUsed},
                {m_wStonePile, m_byStoneNeeded, &m_byStoneUsed},
                {m_wGoldPile, m_byGoldNeeded, &m_byGoldUsed}};
    for (auto& row : rows)
    {
        // A material already built in completely is never taken again.
        if (row.pile == 0 || *row.used >= row.needed)
            continue;
        CPile* pile = PileMgr::GetPile(row.pile);
        if (pile == nullptr || !pile->HasUnreservedGoods())
            continue;
        pile->TakeGoods(1);
        ++*row.used;
        ++m_iNextStage;
        return;
    }
}

void CBuildingSiteRole::GetNextBuilderPos(int& x, int& y, int& direction)
{
    const CBuilding* building = GetBuilding(m_wBuildingId);
    // The place follows from the number of builders, so the third one gets index 2. A count
    // outside the record's range falls back to the first place, and the stored position index is
    // one-based.
    int index = m_byBuilders - 1;
    if (index < 0 || index >= std::max<int>(1, m_byBuilderNumber))
        index = 0;
    const SBuilderPlace place = m_pInfo ? m_pInfo->m_aBuilderInfo[size_t(index)] : SBuilderPlace{};
    x = (building ? building->GetX() : 0) + place.m_cX;
    y = (building ? building->GetY() : 0) + place.m_cY;
    direction = place.m_byDir;
    m_byBuilderPosIndex = uint8_t(index + 1);
}

bool CBuildingSiteRole::HasBuildingMaterial()
{
    for (int id : {int(m_wBoardsPile), int(m_wStonePile), int(m_wGoldPile)})
    {
        const CPile* pile = id ? PileMgr::GetPile(id) : nullptr;
        if (pile && pile->HasUnreservedGoods())
            return true;
    }
    return false;
}

void CBuildingSiteRole::RemoveWorker(int settlerId)
{
    // The settler must still be found by its id, since its type decides which count drops. The
    // tests for > 0 keep the unsigned counts from wrapping to 255.
    const IEntity* settler = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(settlerId) : nullptr;
    if (!settler)
        return;
    if (settler->GetType() == SETTLER_DIGGER && m_byDiggers > 0)
        --m_byDiggers;
    else if (settler->GetType() == SETTLER_BUILDER && m_byBuilders > 0)
        --m_byBuilders;
}

void CBuildingSiteRole::EndDigging(int player)
{
    m_bySiteState = FOUNDATION;
    if (m_iDigSlot >= 0 && player >= 0 && player < CBuildingMgr::PLAYER_SLOTS)
    {
        // Setting the slot to -1 along with freeing the table keeps OnRemove from releasing a slot
        // that another site may have taken by then.
        GetBuildingMgr().GetDiggerTable(player, m_iDigSlot).m_byInUse = 0;
        m_iDigSlot = -1;
    }
    CBuilding* building = GetBuilding(m_wBuildingId);
    if (building && building->GetEcoSectorId())
        DeactivateUrgent(*building, URGENT_DIGGERS);
}

int CBuildingSiteRole::GetBuildProgressPercent() const
{
    const int base = m_iPercentBase > 0 ? m_iPercentBase : 1;
    const int64_t left = int64_t(m_iTotalWork) - m_iWorkDone + std::max(0, m_iCellsToDig);
    // The remaining share is rounded up, so 100 appears only when nothing is left: with a base of
    // 1250 and 1 left, (100 + 1249) / 1250 = 1 gives 99. The 64-bit arithmetic keeps left * 100
    // from overflowing, and the clamp catches work done beyond the total.
    const int64_t percent = 100 - (left * 100 + (left > 0 ? base - 1 : 0)) / base;
    return int(std::clamp<int64_t>(percent, 0, 100));
}

void CBuildingSiteRole::ClearFootprintObjects(CBuilding& building)
{
    if (!g_WorldManager.HasLayers())
        return;
    ForEachCell(*m_pInfo, m_pInfo->m_BuildingPosLines, [&](int dx, int dy) {
        const int cell = CellOf(building.GetX() + dx, building.GetY() + dy);
        // Cells with a pile keep their entry, so goods lying on the footprint remain on the map.
        if (g_WorldManager.GetPileAt(cell) == 0)
            g_WorldManager.SetStaticObjectId(cell, 0);
    });
}

void CBuildingSiteRole::Complete(CBuilding& building)
{
    TraceF("Building nr: %u ready\n", unsigned(building.GetId()));
    if (building.GetEcoSectorId() == 0)
        return;
    DeactivateUrgent(building, URGENT_BOARDS);
    DeactivateUrgent(building, URGENT_STONE);
    DeactivateUrgent(building, URGENT_DIGGERS);
    DeactivateUrgent(building, URGENT_BUILDERS);
    for (uint16_t* pile : {&m_wBoardsPile, &m_wStonePile, &m_wGoldPile})
    {
        if (*pile == 0)
            continue;
        // Each pile is unlinked before it is deleted, so the inhabitants never refer to a pile
        // that is gone.
        building.GetInhabitants().RemoveAndUnlink(*pile);
        g_cPileMgr.DeletePile(*pile);
        *pile = 0;
    }
    // The event must go out before the list is cleared, or no worker would receive it.
    // FinishConstruction comes last, and neither this method nor its caller touches the role
    // afterwards.
    building.PostEventToInhabitants(CEntityEvent::Voided());
    building.GetInhabitants().ClearAndUnlink();
    building.ClearStateFlags(BuildingFlag::SITE_LAID_OUT);
    building.SetStateFlags(BuildingFlag::IN_OPERATION);
    building.FinishConstruction();
}

// Stopping sends the workers away and withdraws the open orders, but the piles stay with their
// goods. The counts go to 0 so that after a restart the normal requests call new workers.
void CBuildingSiteRole::ToggleWork(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::WORK))
    {
        TraceF("BuildingSite %u stopped\n", unsigned(building.GetId()));
        building.ClearStateFlags(BuildingFlag::WORK);
        ReleaseAllUrgent(building);
        building.PostEventToInhabitants(CEntityEvent::Stop(building.GetId()));
        building.GetInhabitants().RemoveAllButPiles();
        m_byDiggers = 0;
        m_byBuilders = 0;
        Service<IEcoSectorService>().CleanUpBuildingNeed(building.GetEcoSectorId(), building.GetId());
        m_byBuilderPosIndex = 0;
    }
    else
    {
        TraceF("BuildingSite %u started\n", unsigned(building.GetId()));
        building.PostEventToInhabitants(CEntityEvent::Start(building.GetId()));
        building.SetStateFlags(BuildingFlag::WORK);
        building.ScheduleUpdate(1);
    }
}

void CBuildingSiteRole::ToggleUrgent(CBuilding& building)
{
    if (building.GetEcoSectorId() == 0)
        return;
    if (m_bUrgent)
    {
        m_bUrgent = false;
        for (int which : {URGENT_BOARDS, URGENT_STONE, URGENT_DIGGERS, URGENT_BUILDERS})
            DeactivateUrgent(building, which);
        return;
    }
    // The wish is kept even if no reservation is granted now. RequestMaterials tries boards and
    // stone again on later updates, while diggers and builders are tried only here.
    m_bUrgent = true;
    for (int which : {URGENT_BOARDS, URGENT_STONE, URGENT_DIGGERS, URGENT_BUILDERS})
        ActivateUrgent(building, which);
}

void CBuildingSiteRole::ActivateUrgent(CBuilding& building, int which)
{
    SUrgentSiteCounters* c = Counters(building);
    // The limit counts sites: a site already counted may take its other reservations.
    if (!c || (!HoldsAnyReservation() && c->m_iUrgentSites >= MAX_URGENT_SITES) ||
        !building.HasStateFlags(BuildingFlag::WORK))
        return;
    bool* held = which == URGENT_BOARDS ? &m_bUrgentBoards : which == URGENT_STONE ? &m_bUrgentStone
                 : which == URGENT_DIGGERS ? &m_bUrgentDiggers : &m_bUrgentBuilders;
    // A reservation already held must not be added to the sector counters twice.
    if (*held)
        return;
    switch (which)
    {
        case URGENT_BOARDS:
            if (!m_byBoardsNeeded || Missing(BuildingGood::BOARD) == 0)
                return;
            break;
        case URGENT_STONE:
            if (!m_byStoneNeeded || Missing(BuildingGood::STONE) == 0)
                return;
            break;
        case URGENT_DIGGERS:
            if (m_iCellsToDig <= 0 || m_iWantedDiggers <= m_byDiggers)
                return;
            break;
        default:
            break;
    }
    // This must be asked before the flag is set, because HoldsAnyReservation reads the same flags
    // and the site would otherwise never be counted.
    if (!HoldsAnyReservation())
        ++c->m_iUrgentSites;
    *held = true;
    switch (which)
    {
        case URGENT_BOARDS: ++c->m_iUrgentBoardSites; break;
        case URGENT_STONE: ++c->m_iUrgentStoneSites; break;
        case URGENT_DIGGERS:
            c->m_iDiggersReserved += m_iWantedDiggers;
            ++c->m_iUrgentDiggerSites;
            break;
        default:
            c->m_iBuildersReserved += m_byBuilderNumber;
            ++c->m_iUrgentBuilderSites;
            break;
    }
}

void CBuildingSiteRole::DeactivateUrgent(CBuilding& building, int which)
{
    // The flag is cleared even when the building has no sector any more; only the counter changes
    // are skipped then.
    bool* held = which == URGENT_BOARDS ? &m_bUrgentBoards : which == URGENT_STONE ? &m_bUrgentStone
                 : which == URGENT_DIGGERS ? &m_bUrgentDiggers : &m_bUrgentBuilders;
    if (!*held)
        return;
    *held = false;
    SUrgentSiteCounters* c = Counters(building);
    if (!c)
        return;
    // Counters stop at 0 instead of going negative.
    auto lower = [](int32_t& counter, int amount) { counter = std::max(0, counter - amount); };
    switch (which)
    {
        case URGENT_BOARDS: lower(c->m_iUrgentBoardSites, 1); break;
        case URGENT_STONE: lower(c->m_iUrgentStoneSites, 1); break;
        case URGENT_DIGGERS:
            lower(c->m_iDiggersReserved, m_iWantedDiggers);
            lower(c->m_iUrgentDiggerSites, 1);
            break;
        default:
            TraceF("CheckDeactivateUrgentBuilder - DEACTIVATE for building %u\n", unsigned(building.GetId()));
            lower(c->m_iBuildersReserved, m_byBuilderNumber);
            lower(c->m_iUrgentBuilderSites, 1);
            break;
    }
    // With its last reservation gone, the site gives back its place under MAX_URGENT_SITES.
    if (!HoldsAnyReservation())
    {
        m_bUrgent = false;
        lower(c->m_iUrgentSites, 1);
    }
}

void CBuildingSiteRole::ReleaseAllUrgent(CBuilding& building)
{
    if (building.GetEcoSectorId() == 0)
        return;
    for (int which : {URGENT_BOARDS, URGENT_STONE, URGENT_DIGGERS, URGENT_BUILDERS})
        DeactivateUrgent(building, which);
}

void CBuildingSiteRole::OnRemove(CBuilding& building)
{
    TraceF("CrushBuilding for building %u \n", unsigned(building.GetId()));
    ReleaseAllUrgent(building);
    // The levelling slot goes back whenever the site holds one, not only
    // while it is still being levelled.
    const int player = building.GetPlayer();
    if (m_iDigSlot >= 0 && player >= 0 && player < CBuildingMgr::PLAYER_SLOTS)
    {
        CBuildingMgr::SDiggerTable& table = GetBuildingMgr().GetDiggerTable(player, m_iDigSlot);
        if (g_WorldManager.HasLayers())
        {
            // The target window is offset by 15, so i = j = 15 is the building's own cell. Rows
            // are WINDOW entries long although only LEVEL_SPAN of them are visited. Near the map
            // edge the window reaches outside, hence the IsInside test.
            for (int i = 0; i < CBuildingMgr::LEVEL_SPAN; ++i)
            {
                for (int j = 0; j < CBuildingMgr::LEVEL_SPAN; ++j)
                {
                    const int x = building.GetX() - 15 + i;
                    const int y = building.GetY() - 15 + j;
                    if (table.m_abyTarget[size_t(i * CBuildingMgr::WINDOW + j)] && g_WorldManager.IsInside(x, y))
                        g_WorldManager.ClearFlag(CellOf(x, y), CellFlag::LEVELLING);
                }
            }
        }
        table.m_byInUse = 0;
        m_iDigSlot = -1;
    }
    // The record is bound only by Init or AfterLoad, and the footprint is unknown before that.
    if (m_pInfo)
        ClearFootprintObjects(building);
}

int CBuildingSiteRole::GetUsed(int good) const
{
    return good == BuildingGood::BOARD ? m_byBoardsUsed : good == BuildingGood::STONE ? m_byStoneUsed
           : good == BuildingGood::GOLDBAR ? m_byGoldUsed : 0;
}

int CBuildingSiteRole::GetPile(int good) const
{
    return good == BuildingGood::BOARD ? m_wBoardsPile : good == BuildingGood::STONE ? m_wStonePile
           : good == BuildingGood::GOLDBAR ? m_wGoldPile : 0;
}

// Returns an amount, not a pile id: the units still missing, or 0 for a good without a pile.
int CBuildingSiteRole::GetInputPileForGood(int good) { return GetPile(good) ? Missing(good) : 0; }

int CBuildingSiteRole::GetPileForGood(int good) { return GetPile(good); }

// Gives back half of the goods built in, rounded down, in portions of at most 8: 20 used boards
// become 10, dropped as 8 and 2. Goods still on the piles are not part of this.
void CBuildingSiteRole::DropBuildingMaterials(CBuilding& building)
{
    for (int good : {BuildingGood::BOARD, BuildingGood::STONE, BuildingGood::GOLDBAR})
    {
        if (GetPile(good) == 0)
            continue;
        for (int amount = GetUsed(good) / 2; amount > 0; amount -= 8)
            g_cPileMgr.DropGoods(building.GetX(), building.GetY(), good, std::min(amount, 8));
    }
}

void CBuildingSiteRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    // The shown work follows in steps of one per builder and jumps when it lags too far. With 3
    // builders and 100 done, 95 becomes 98, while 90 is more than 6 behind and becomes 100 at
    // once.
    if (m_iShownWork < m_iWorkDone - m_byBuilders)
        m_iShownWork = m_iShownWork < m_iWorkDone - 2 * m_byBuilders ? m_iWorkDone : m_iShownWork + m_byBuilders;
    // Each half of the work reveals its own image variant, with the value falling from near 65535
    // towards 0. For 1200 work and scale 109, 300 gives 32835 in variant 2, 600 restarts at 65426
    // in variant 3, and 1200 ends at 26.
    const int half = m_iTotalWork / 2;
    int64_t reveal = 0;
    uint8_t variant = 2;
    if (m_iShownWork < half)
        reveal = 65535 - int64_t(m_iShownWork) * m_iRevealScale;
    else
    {
        reveal = 65535 - int64_t(m_iShownWork - half + 1) * m_iRevealScale;
        variant = 3;
    }
    // Work beyond the total would make the value negative and wrap in the 16-bit field, so it is
    // set to 0.
    if (reveal > 65535 || reveal < 0)
        reveal = 0;
    record.m_wReveal = uint16_t(reveal);
    record.m_byVariant = variant;
    record.m_byPlayer = uint8_t(building.GetPlayer());
}

// Stops the build if the two sets of good numbers ever differ for the materials used here.
static_assert(BuildingGood::BOARD == GOOD_BOARD && BuildingGood::GOLDBAR == GOOD_GOLDBAR &&
              BuildingGood::STONE == GOOD_STONE);
