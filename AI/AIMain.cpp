/*
 * Drives the computer players of a running game: it creates and drops one AI per player, steps
 * them each tick, routes events to their queues and saves or loads the whole set. Init starts a
 * clean state, ResetAfterMap builds the resource map once the world is there, Update then runs per
 * tick, and Done takes it down. m_apPlayers and m_uActiveMask change together, and Update uses the
 * mask to skip the AI work when no AI exists. Init, Load and a failed Load share StartAfresh, so
 * each begins from default settings and an empty outbox.
 */
#include "AI/AIMain.h"

#include "AI/AIResourceMap.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/WorldManager.h"
#include "libs/support/Tallowkit.h"
#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "logic/PlayerManager.h"
#include "logic/TeamTable.h"

#include <algorithm>

namespace
{
constexpr uint32_t AI_TRACE_LEVEL = 190;

bool IsPlayer(int player) { return player >= 1 && player <= CAIMain::MAX_PLAYER; }

// Where the routing sends an event of a type.
enum class ERoute
{
    NOBODY,
    PLAYER_OR_ALL,  // player AI a; every one when a is 9
    ALL,
};

// Types 0 to 29 not named here go by the player in a, higher ones to every player AI. A resource
// change stops here because OnEvent has already passed it to the resource map.
ERoute RouteOf(int type)
{
    switch (type)
    {
    case 0:
    case 1:
    case 12:
    case AIEvent::RESOURCE_CHANGE: return ERoute::NOBODY;
    case 3:
    case 19:
    case AIEvent::GROUND_CHANGE: return ERoute::ALL;
    default: return type < 0 ? ERoute::NOBODY : type >= 30 ? ERoute::ALL : ERoute::PLAYER_OR_ALL;
    }
}
}  // namespace

CAIMain::CAIMain(CAIResourceMap& map, IConfigManager& config) : m_Map(map), m_Config(config)
{
    // m_Evaluation is declared after m_Scheduler, so it is destroyed first and its destructor can
    // still unlink it from a living scheduler.
    m_Scheduler.Schedule(m_Evaluation, EVALUATION_INTERVAL, AGENT_COST, AGENT_PRIORITY);
}

CAIMain::~CAIMain() { Done(); }

// Nothing of the resource map exists before the map is built. A test that
// records the settler manager's reads keeps its recorder.
void CAIMain::Init()
{
    Done();
    // The script table that would build the default table is not
    // registered by anyone yet: the configuration given here builds it.
    StartAfresh();
    m_uClock = 0;
    m_iMapWidth = g_WorldManager.GetWidth();
    m_WorldServices.InstallUnlessPresent<ISettlerAIRecords>(m_Records);
    m_bInitialised = true;
}

void CAIMain::ResetAfterMap()
{
    // Installed once and left alone by Done, which clears m_WorldServices instead; a second map
    // therefore finds the service present.
    if (m_MapService.IsEmpty())
        m_MapService.Install<IAIResourceMap>(m_Map);
    m_Map.ReadTreeThresholds(m_Config);
    m_Map.CInit();
    m_iMapWidth = g_WorldManager.GetWidth();
}

void CAIMain::Update()
{
    m_uClock = g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
    m_Map.ScanStep();
    // Cleared before the early return, so a tick without active players reports a charge of 0.
    m_uLastCharge = 0;
    if (m_uActiveMask == 0)
        return;
    m_Commands.StartTick();
    m_uLastCharge = m_Scheduler.Run(m_uClock, BUDGET) & CAIAgent::COST_MASK;
    // AIs numbered above the current player count keep existing but are not updated.
    const int players = std::min(g_cPlayerManager.GetPlayerCount(), MAX_PLAYER);
    for (int p = 1; p <= players; ++p)
        if (m_apPlayers[p])
            m_apPlayers[p]->Update(m_uClock);
}

void CAIMain::ActivatePlayer(int player)
{
    if (!m_bInitialised || !IsPlayer(player) || m_apPlayers[player])
        return;
    if (IsSquareWorld())
        CreatePlayerAI(player);
}

void CAIMain::CreatePlayerAI(int player)
{
    const int people = g_cPlayerManager.IsPlayer(player) ? g_cPlayerManager.GetInfo(player).m_iPeople : 0;
    m_apPlayers[player] = std::make_unique<CAIPlayerAI>(player, people);
    // Player 3 sets bit 3, the value 8. Load comes here directly, past the world check in
    // ActivatePlayer, and tests the world at its end.
    m_uActiveMask |= 1u << player;
}

void CAIMain::DeactivatePlayer(int player)
{
    if (!m_bInitialised || !IsPlayer(player) || !m_apPlayers[player])
        return;
    m_apPlayers[player].reset();
    m_uActiveMask &= ~(1u << player);
}

void CAIMain::DeactivateAllPlayers()
{
    for (int p = 1; p <= MAX_PLAYER; ++p)
        DeactivatePlayer(p);
}

bool CAIMain::IsPlayerActive(int player) const
{
    return m_bInitialised && IsPlayer(player) && m_apPlayers[player] != nullptr;
}

void CAIMain::SetAIPlayerLevel(int player, int level)
{
    // The level picks one of the three columns of the player's values.
    if (!IsPlayer(player) || level < 1 || level > 3)
        return;
    // Changes the record, not the AI, so a level set before ActivatePlayer holds when the player
    // starts.
    m_Settings.GetRecord(player).m_iLevel = level;
}

int CAIMain::GetAIPlayerLevel(int player) const
{
    return IsPlayerActive(player) ? m_Settings.GetRecord(player).m_iLevel : 0;
}

const CAIPlayerAI* CAIMain::GetPlayerAI(int player) const
{
    return IsPlayer(player) ? m_apPlayers[player].get() : nullptr;
}

void CAIMain::Done()
{
    if (m_bInitialised)
    {
        // DeactivatePlayer does nothing once m_bInitialised is false, so the flag must fall after
        // this call.
        DeactivateAllPlayers();
        m_Map.Release();
        m_uClock = 0;
        m_iMapWidth = 0;
        m_bInitialised = false;
    }
    m_Commands.Clear();
    m_WorldServices.Clear();
}

void CAIMain::OnEvent(int type, int a, int b, int c)
{
    const SAIEvent event{type, a, b, c};
    // With a = 0x00050003 x is 3 and y is 5; the unsigned cast keeps a set top bit from spreading
    // into y.
    if (type == AIEvent::RESOURCE_CHANGE)
        m_Map.OnResourceChange(a & 0xFFFF, int(uint32_t(a) >> 16), uint8_t(b), uint8_t(c));
    else if (type == AIEvent::GROUND_CHANGE)
        m_Map.OnGroundChange(a, b);
    switch (RouteOf(type))
    {
    case ERoute::NOBODY: return;
    case ERoute::ALL: DeliverToAll(event); return;
    case ERoute::PLAYER_OR_ALL:
        if (a == AIEvent::EVERY_PLAYER)
            DeliverToAll(event);
        else
            DeliverTo(a, event);
        return;
    }
}

void CAIMain::DeliverTo(int player, const SAIEvent& event)
{
    if (IsPlayer(player) && m_apPlayers[player])
        m_apPlayers[player]->QueueEvent(event);
}

void CAIMain::DeliverToAll(const SAIEvent& event)
{
    const int players = std::min(g_cPlayerManager.GetPlayerCount(), MAX_PLAYER);
    for (int p = 1; p <= players; ++p)
        DeliverTo(p, event);
}

void CAIMain::StoreContinuation(std::vector<uint8_t>& bytes) const { m_Map.StoreState(bytes); }

bool CAIMain::AcceptsContinuation(std::span<const uint8_t> bytes, int mapWidth) const
{
    // A game saved without computer players stored no map.
    return bytes.empty() || CAIResourceMap::FitsState(bytes, mapWidth);
}

void CAIMain::LoadContinuation(std::span<const uint8_t> bytes)
{
    if (!bytes.empty() && !m_Map.LoadState(bytes))
        TraceF("computer players: the saved resource map does not fit this world; counted afresh");
}

void CAIMain::Save(IKZChunk& chunk) const
{
    chunk.WriteTag(BEGIN_TAG);
    m_Settings.SaveRegions(chunk);
    m_Settings.SaveRecords(chunk);
    chunk.WriteTag(PLAYERS_TAG);
    const int highest = HighestPlayer();
    chunk.WriteInt(uint32_t(highest));
    for (int p = 1; p <= highest; ++p)
        if (m_apPlayers[p])
        {
            chunk.WriteInt(uint32_t(p));
            m_apPlayers[p]->Save(chunk);
        }
    // Ends the player list: with 4 as highest and AIs 2 and 4, the numbers written are 4, 2, 4 and
    // 5.
    chunk.WriteInt(uint32_t(highest + 1));
    chunk.WriteTag(END_TAG);
}

void CAIMain::Load(IKZChunk& chunk)
{
    // A fresh state: no player AI, every record reset. The resource map
    // goes on: it belongs to the loaded world, not to the chunk.
    StartAfresh();
    try
    {
        chunk.ReadTag(BEGIN_TAG);
        m_Settings.LoadRegions(chunk);
        m_Settings.LoadRecords(chunk);
        chunk.ReadTag(PLAYERS_TAG);
        // The chunk must name the same highest player as the alliance table, so that table must
        // hold the loaded game's teams before this runs.
        const uint32_t highest = uint32_t(HighestPlayer());
        chunk.ReadIntInRange(highest, highest);
        uint32_t p = chunk.ReadIntInRange(1, highest + 1);
        while (p <= highest)
        {
            CreatePlayerAI(int(p));
            m_apPlayers[p]->Load(chunk);
            // The lower bound forces ascending numbers without repeats; after the highest player
            // only highest + 1 is left, which ends the loop.
            p = chunk.ReadIntInRange(p + 1, highest + 1);
        }
        chunk.ReadTag(END_TAG);
        // Dropped after reading, not skipped, because the stored data have to be consumed to reach
        // the end tag.
        if (!IsSquareWorld())
            DeactivateAllPlayers();
    }
    catch (...)
    {
        // Nothing of a chunk read in part stays: as for a game stored
        // without computer players.
        StartAfresh();
        throw;
    }
}

bool CAIMain::IsSquareWorld()
{
    if (g_WorldManager.GetWidth() == g_WorldManager.GetHeight())
        return true;
    TallowkitTracePrintF(AI_TRACE_LEVEL, "computer players: the world is %d by %d cells, not square: no computer"
                         " player starts", g_WorldManager.GetWidth(), g_WorldManager.GetHeight());
    return false;
}

void CAIMain::StartAfresh()
{
    DeactivateAllPlayers();
    // The table is built before Reset, which copies it into the records.
    m_Settings.BuildDefaultTable(m_Config);
    m_Settings.Reset();
    m_Commands.Clear();
}

int CAIMain::HighestPlayer()
{
    // The players a stored chunk can name are those of the alliance table.
    return std::clamp(int(g_TeamTable.m_iHighestPlayer), 0, MAX_PLAYER);
}

void CAIMain::LoadCommandState(std::span<const uint8_t> bytes)
{
    // No stored bytes means an empty outbox, not an error, so nothing is traced.
    if (bytes.empty())
        m_Commands.Clear();
    else if (!m_Commands.Load(bytes))
        TraceF("computer players: the saved outbox does not read; nothing waits");
}
