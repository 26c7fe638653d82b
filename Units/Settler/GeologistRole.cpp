/*
 * Takes a geologist through a cycle of job parts: events choose an area and a job list, TakeJob
 * starts a part, and LogicUpdateJob ends it when the settler wakes. Search claims a cell and the
 * one above it by setting their reserved bits, a SEARCH part tests the pair again under the
 * settler, and the end of WORK puts up the sign and frees the pair. m_iTargetPosition and
 * m_bPairHeld describe the claim and must match the bits on the map.
 */
#include "Units/Settler/GeologistRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameMessages.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Effects/Effects.h"

namespace
{
namespace Task = TaskCode;

constexpr uint32_t COMMAND_KEEP_AREA = 4;
// The two masks differ only in bit 0x20: a cell with that bit fails the test for a free cell but
// may still pass the one for a reserved cell.
constexpr uint8_t REFUSED_FREE = 0x79;
constexpr uint8_t REFUSED_RESERVED = 0x59;
constexpr uint8_t ROCK = 0x2;
constexpr int SIGN_RINGS = 4;
constexpr int SIGNS_OF_A_KIND = 4;
constexpr int TEXT_SMALL_FIND = 1256;
constexpr int TEXT_RICH_FIND = 1272;
constexpr int RICH = 2;
// The first sign of each resource kind 1..5.
constexpr int FIRST_SIGN[6] = {0, 194, 200, 197, 206, 203};

int PosX(int32_t position) { return MapPosX(uint32_t(position)); }
int PosY(int32_t position) { return MapPosY(uint32_t(position)); }

bool NoObjectAt(int x, int y)
{
    return !SettlerWorld::IsOnMap(x, y) || g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)) == 0;
}

// Treats the position and the cell above it as one pair. Clearing does not ask who set a bit, so
// the caller must hold the pair.
void SetPairBits(int32_t position, bool set)
{
    for (const int dy : {0, -1})
    {
        const int x = PosX(position);
        const int y = PosY(position) + dy;
        if (!SettlerWorld::IsOnMap(x, y))
            continue;
        const int cell = g_WorldManager.GetCellIndex(x, y);
        if (set)
            g_WorldManager.SetFlag(cell, TAreaWorkerRole<ISelectableSettlerRole>::RESERVED_CELL);
        else
            g_WorldManager.ClearFlag(cell, TAreaWorkerRole<ISelectableSettlerRole>::RESERVED_CELL);
    }
}
}  // namespace

CGeologistRole::CGeologistRole(std::istream& stream) : TPersistentRole(stream) { LoadOwnFields(stream); }

CGeologistRole::~CGeologistRole() { GiveUpPair(); }

void CGeologistRole::Init(CSettler& settler)
{
    InitArea(settler);
    m_iTargetPosition = 0;
    m_bPairHeld = false;
    m_iSignCounter = 0;
    m_iLastReported = EMPTY_SIGN;
}

// Neither the last report nor m_bPairHeld is stored. A target counts as a held pair only if both
// its cells carry the reserved bit; a mere walking target without them stays unheld, so GiveUpPair
// leaves the map alone.
void CGeologistRole::AfterLoad(CSettler& settler)
{
    TAreaWorkerRole::AfterLoad(settler);
    m_iLastReported = EMPTY_SIGN;
    const int x = PosX(m_iTargetPosition);
    const int y = PosY(m_iTargetPosition);
    m_bPairHeld = m_iTargetPosition != 0 && SettlerWorld::IsOnMap(x, y - 1) &&
                  g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y), RESERVED_CELL) &&
                  g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y - 1), RESERVED_CELL);
}

bool CGeologistRole::TestCell(int x, int y, bool reserved)
{
    if (!SettlerWorld::IsOnMap(x, y))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    if ((g_WorldManager.GetGroundType(cell) >> 4) != ROCK)
        return false;
    // The cell and six neighbours; the diagonals (1,-1) and (-1,1) are left out. Signs are static
    // objects too, so a standing sign refuses the cells next to it and keeps new signs apart.
    static constexpr int AROUND[7][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}};
    for (const auto& d : AROUND)
        if (!NoObjectAt(x + d[0], y + d[1]))
            return false;
    const uint8_t flags = g_WorldManager.GetFlags(cell);
    if (reserved != ((flags & RESERVED_CELL) != 0) || (flags & (reserved ? REFUSED_RESERVED : REFUSED_FREE)) != 0)
        return false;
    return reserved || g_WorldManager.GetMovingEntityId(cell) == 0;
}

void CGeologistRole::GiveUpPair()
{
    if (m_bPairHeld)
        SetPairBits(m_iTargetPosition, false);
    m_bPairHeld = false;
    m_iTargetPosition = 0;
}

bool CGeologistRole::Search(CSettler& settler)
{
    const int32_t above = int32_t(PackMapPos(settler.GetX(), settler.GetY() - 1));
    if (SettlerWorld::GetWalkSector(above) != SettlerWorld::GetWalkSector(settler.GetPosition()))
        return false;
    // Both cells of the pair must be free. Nearness to the settler weighs three times as much as
    // nearness to the centre: 5 from the centre and 2 from the settler scores 5 + 3 * 2 = 11.
    const int best = SearchBand(
        settler, BAND_SIZE, [](int x, int y) { return TestCell(x, y, false) && TestCell(x, y - 1, false); },
        [&](int x, int y) { return ToCentre(x, y) + 3 * ToSettler(settler, x, y); });
    if (best < 0)
        return false;
    const SSpiralEntry& entry = CSpiralTable::Get()[best];
    // The old pair goes first, because clearing its bits needs the old m_iTargetPosition. It was
    // still reserved while the band was searched, so it could not be chosen again.
    GiveUpPair();
    m_iTargetPosition = int32_t(PackMapPos(settler.GetX() + entry.m_cDx, settler.GetY() + entry.m_cDy));
    SetPairBits(m_iTargetPosition, true);
    m_bPairHeld = true;
    m_iFailedBands = 0;
    m_iBandStart = 0;
    return true;
}

// The high four bits are the kind and the low four the amount, with one sign step per five units:
// 0x2C is kind 2, amount 12, so 200 + 11 / 5 = 202. Amount 0 of a valid kind still gets that
// kind's first sign.
int CGeologistRole::SignTypeFor(uint8_t resource)
{
    const int kind = resource >> 4;
    const int amount = resource & 15;
    if (kind < 1 || kind > 5)
        return EMPTY_SIGN;
    return FIRST_SIGN[kind] + (amount > 0 ? (amount - 1) / 5 : 0);
}

// The first signs lie three apart, which turns them into text offsets: 206 gives (206 - 194) / 3 =
// 4, so text 1260 for a small find and 1276 for a rich one. A rich find leaves m_iLastReported as
// it is.
int CGeologistRole::WarningTextFor(int firstSign, int signs)
{
    const int offset = (firstSign - FIRST_SIGN[1]) / 3;
    if (signs > MOST_SIGNS_COUNTED_QUIETLY)
        return TEXT_RICH_FIND + offset;
    if (signs < 1 || firstSign == m_iLastReported)
        return 0;
    m_iLastReported = firstSign;
    return TEXT_SMALL_FIND + offset;
}

void CGeologistRole::PlaceSign(const CSettler& settler)
{
    const int x = settler.GetX();
    const int y = settler.GetY() - 1;
    if (!SettlerWorld::IsOnMap(x, y))
        return;
    const int sign = SignTypeFor(g_WorldManager.GetResource(g_WorldManager.GetCellIndex(x, y)));
    DecoObjMgr::Get().AddObject(x, y, sign, 0, true);
    if (sign == EMPTY_SIGN)
        return;
    const int kind = (g_WorldManager.GetResource(g_WorldManager.GetCellIndex(x, y)) >> 4);
    const int first = FIRST_SIGN[kind];
    if (sign - first == RICH)
        if (CEffects* effects = CEffects::GetEffects())
            effects->CreateSimpleEffect(0, SOUND_FOUND, settler.GetX(), settler.GetY(), 0, 0, false);
    const CSpiralTable& spiral = CSpiralTable::Get();
    int signs = 0;
    for (int i = 1; spiral[i].m_byDistance < SIGN_RINGS; ++i)
    {
        const int sx = settler.GetX() + spiral[i].m_cDx;
        const int sy = settler.GetY() + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(sx, sy))
            continue;
        const IEntity* object = SettlerWorld::LookUp(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(sx, sy)),
                                                     EntityKind::DECORATION);
        if (object != nullptr && object->GetType() >= first && object->GetType() < first + SIGNS_OF_A_KIND)
            ++signs;
    }
    // WarningTextFor also updates m_iLastReported, so it runs only for the local player's
    // geologists; the sound above has no such limit.
    if (settler.GetPlayer() != LocalPlayer)
        return;
    if (const int text = WarningTextFor(first, signs))
        Service<IGameMessages>().ShowWarningMessageAt(text, settler.GetPlayer(), settler.GetX(), settler.GetY());
}

void CGeologistRole::TakeJob(CSettler& settler)
{
    if (ResumeGoToPos(settler))
        return;
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_TARGET:
        WalkToTarget(settler, false);
        return;
    case Task::RESOURCE_GATHERING:
        if (Search(settler))
        {
            NextJobPart(settler);
            return;
        }
        // Once FailBand returns true the geologist waits, and LogicUpdateJob starts nothing from
        // WAIT. Until then the job list is set back to part 2 to go on from there.
        if (FailBand(BAND_SIZE))
        {
            m_byTaskCode = Task::WAIT;
            settler.ScheduleUpdate(1);
            return;
        }
        settler.m_byFrame = 0;
        settler.SetJobPart(2);
        NextJobPart(settler);
        return;
    case Task::WORK:
        settler.SetActivity(Activity::WORKING);
        settler.ScheduleUpdate(std::max(1, int(m_cCountdown)));
        return;
    case Task::WAIT:
        settler.SetActivity(Activity::IDLE);
        settler.ScheduleUpdate(1);
        return;
    case Task::CHECKIN:
        Service<IVehicleService>().OnPassengerArrived(m_wHomeBuilding, settler.GetId());
        return;
    case Task::SEARCH:
        m_iSignCounter = m_iSignCounter >= 5 ? 0 : m_iSignCounter + 1;
        if (TestCell(settler.GetX(), settler.GetY(), true) && TestCell(settler.GetX(), settler.GetY() - 1, true))
        {
            settler.SetActivity(Activity::WORKING);
            settler.ScheduleUpdate(std::max(1, int(m_cCountdown)));
            return;
        }
        // The pair no longer passes, for instance because an object now stands beside it. Raising
        // the part first takes the list one part further than a passed test would.
        GiveUpPair();
        settler.SetJobPart(settler.GetJobPart() + 1);
        NextJobPart(settler);
        return;
    default:
        return;
    }
}

void CGeologistRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case Task::GO:
        WalkOn(settler);
        return;
    case Task::RESOURCE_GATHERING:
    case Task::SEARCH:
        NextJobPart(settler);
        return;
    case Task::WORK:
        // PlaceSign works from the settler's own cell, not from the target. A target of 0 means
        // the claim was given up, and no sign goes up.
        if (m_iTargetPosition != 0)
        {
            PlaceSign(settler);
            GiveUpPair();
        }
        NextJobPart(settler);
        return;
    default:
        return;
    }
}

void CGeologistRole::WorkCommand(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    // Runs before the command is looked at, so commands other than GO_TO end the claim as well. It
    // has to precede SetTargetPos, while the position of the reserved cells is still known.
    GiveUpPair();
    if (arg[0] != SettlerCommand::GO_TO || TryBoardFerry(settler, event))
        return;
    const bool keep = (uint32_t(arg[1]) & COMMAND_KEEP_AREA) != 0;
    if (!keep)
        SetArea(arg[2]);
    SetTargetPos(settler, arg[2]);
    StartList(settler, keep ? LIST_KEEP_AREA : LIST_WORK);
}

void CGeologistRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    // Any event, even an unknown one, lets the next small find be reported again.
    m_iLastReported = EMPTY_SIGN;
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::STOP:
        Stop(settler, arg[1]);
        return;
    case SettlerEvent::COMMAND:
        WorkCommand(settler, event);
        return;
    case SettlerEvent::BOARD_VEHICLE:
        BoardVehicle(settler, arg[1]);
        return;
    case SettlerEvent::LEAVE_VEHICLE:
        PlaceOffVehicle(settler, arg[2]);
        m_byTaskCode = Task::IDLE;
        Service<IGameSession>().OnAIEvent(AI_FREE, settler.GetPlayer(), settler.GetId(), m_wHomeBuilding);
        m_wHomeBuilding = 0;
        return;
    default:
        WakeOnUnknownEvent(settler, nullptr, event.m_iType);
        return;
    }
}
