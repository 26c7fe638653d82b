/*
 * Resolves entities and cell owners to minimap colours through tables indexed by kind, group, role
 * and player. InitMinimapSettings fills them, SetMinimapFilter turns button bits into a shown flag
 * per group, and UpdateMinimapPlayerColours copies role colours into the players' dot slots. The
 * two colour queries return pointers into these tables, so a result changes with the next update
 * and lasts no longer than the object. Initialising hides every group, so the filter must be set
 * afterwards.
 */
#include "logic/MinimapSettings.h"

#include "BaseLib/StaticConfigIntArray.h"
#include "logic/PlayerManager.h"
#include "logic/TeamTable.h"
#include "platform/Lumenforge/ILumenforge.h"

#include <algorithm>

CMinimapSettings* g_pMinimapSettings = nullptr;

namespace
{
constexpr const char* SECTION = "MINIMAP_COLORS";
constexpr uint32_t WHITE = 255;

// One value per role: own, allied, hostile, neutral.
TStaticConfigIntArray<4> s_Red{SECTION, "R", {255, 255, 255, 191}};
TStaticConfigIntArray<4> s_Green{SECTION, "G", {255, 255, 255, 191}};
TStaticConfigIntArray<4> s_Blue{SECTION, "B", {255, 255, 255, 191}};

struct SKindRow
{
    int m_iKind;
    int m_iGroup;
    uint32_t m_uButton;
};

// A kind without a row stays in GROUP_NEVER with an empty button mask. The kinds index the tables
// unchecked, so each must stay below KINDS.
constexpr SKindRow KIND_ROWS[] = {
    {1, CMinimapSettings::GROUP_CIVILIANS, MinimapFlag::CIVILIANS},
    {CMinimapSettings::KIND_ARMED_SETTLER, CMinimapSettings::GROUP_MILITARY, MinimapFlag::MILITARY},
    {2, CMinimapSettings::GROUP_MILITARY, MinimapFlag::MILITARY},
    {4, CMinimapSettings::GROUP_MILITARY, MinimapFlag::MILITARY},
    {8, CMinimapSettings::GROUP_BUILDINGS, MinimapFlag::BUILDINGS},
    {10, CMinimapSettings::GROUP_BUILDINGS, MinimapFlag::BUILDINGS},
    {CMinimapSettings::KIND_TERRITORY, CMinimapSettings::GROUP_TERRITORY, MinimapFlag::SECTORS},
};

// The order in which the buttons decide the groups: of kinds that share a
// group, the last one decides.
constexpr int FILTER_ORDER[] = {1, CMinimapSettings::KIND_ARMED_SETTLER, 2, 4, 8, 10,
                                CMinimapSettings::KIND_TERRITORY, 16, 32, 64, 128};

constexpr int SETTLER = 1;

void SetColour(uint32_t (&colour)[3], uint32_t red, uint32_t green, uint32_t blue)
{
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
}

void CopyColour(uint32_t (&to)[3], const uint32_t (&from)[3])
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}
}  // namespace

CMinimapSettings::CMinimapSettings()
{
    ClearTables();
    for (TColour& colour : m_aaPlayerDotColours)
        SetColour(colour, 0, 0, 0);
    for (TColour& colour : m_aaPlayerColours)
        SetColour(colour, 0, 0, 0);
}

// Leaves both player colour tables alone, which is why the constructor blackens them itself.
void CMinimapSettings::ClearTables()
{
    std::fill(std::begin(m_aiGroupShown), std::end(m_aiGroupShown), 0);
    for (TColour& colour : m_aaRoleColours)
        SetColour(colour, WHITE, WHITE, WHITE);
    std::fill(std::begin(m_auButtonMask), std::end(m_auButtonMask), 0u);
    std::fill(std::begin(m_aiGroupOfKind), std::end(m_aiGroupOfKind), GROUP_NEVER);
}

void CMinimapSettings::InitMinimapSettings()
{
    ClearTables();
    for (const SKindRow& row : KIND_ROWS)
    {
        m_aiGroupOfKind[row.m_iKind] = row.m_iGroup;
        m_auButtonMask[row.m_iKind] = row.m_uButton;
    }
    for (int role = 0; role < 4; ++role)
        SetColour(m_aaRoleColours[role], uint32_t(s_Red[role]), uint32_t(s_Green[role]), uint32_t(s_Blue[role]));
    // Must follow the role colours, because it copies them. It stands before the library check so
    // that dots get their colours even without graphics.
    UpdateMinimapPlayerColours();
    if (!g_pLumenforge)
        return;
    const int count = std::min(g_cPlayerManager.GetPlayerCount(), MAX_PLAYERS);
    for (int player = 1; player <= count; ++player)
    {
        // The library is asked by the map's player number, but the colour is stored under the
        // game's player number.
        const SGfxColour colour = g_pLumenforge->GetPlayerColor(g_cPlayerManager.GetInfo(player).m_iMapPlayer);
        SetColour(m_aaPlayerColours[player], colour.m_byRed, colour.m_byGreen, colour.m_byBlue);
    }
}

void CMinimapSettings::SetMinimapFilter(uint32_t flags)
{
    for (const int kind : FILTER_ORDER)
    {
        const int group = m_aiGroupOfKind[kind];
        // With flags 7, buildings, military and civilians get 1, while territory gets 0 because 7
        // & 8 is 0. Kinds without a group are skipped.
        if (group != GROUP_NEVER)
            m_aiGroupShown[group] = (flags & m_auButtonMask[kind]) != 0 ? 1 : 0;
    }
}

void CMinimapSettings::UpdateMinimapPlayerColours()
{
    const int local = g_cPlayerManager.GetLocalPlayer();
    const int localTeam = IsPlayer(local) ? g_TeamTable.m_aiTeam[local] : 0;
    const int count = std::min(g_cPlayerManager.GetPlayerCount(), MAX_PLAYERS);
    for (int player = 1; player <= count; ++player)
    {
        int role = ROLE_HOSTILE;
        // Tested before the team, since the local player matches its own team and would otherwise
        // come out as allied.
        if (player == local)
            role = ROLE_OWN;
        else if (g_TeamTable.m_aiTeam[player] == localTeam)
            role = ROLE_ALLIED;
        CopyColour(m_aaPlayerDotColours[player], m_aaRoleColours[role]);
    }
}

const uint32_t* CMinimapSettings::GetEntityDotColour(int kind, int player, uint32_t stateFlags) const
{
    if (kind == 0 || !IsPlayer(player))
        return nullptr;
    // A unit flagged for the local colour is drawn as what it is, in the
    // local player's colour.
    const bool localColour = (stateFlags & LOCAL_COLOUR_FLAG) != 0;
    int minimapKind = kind;
    // A settler with state flags 0x00000003 becomes kind 22 and so falls under the military group
    // instead of the civilians.
    if (!localColour && kind == SETTLER && (stateFlags & ARMED_MASK) != 0)
        minimapKind = KIND_ARMED_SETTLER;
    const int group = GetGroupOfKind(minimapKind);
    if (group == GROUP_NEVER || !m_aiGroupShown[group])
        return nullptr;
    if (group != GROUP_MILITARY)
        return m_aaRoleColours[ROLE_NEUTRAL];
    // For a military unit of player 3 with the local colour flag, while player 1 is local, this
    // picks slot 1.
    const int dotPlayer = localColour ? g_cPlayerManager.GetLocalPlayer() : player;
    return IsPlayer(dotPlayer) ? m_aaPlayerDotColours[dotPlayer] : nullptr;
}

const uint32_t* CMinimapSettings::GetTerritoryColour(int owner) const
{
    // Before initialisation the territory kind maps to GROUP_NEVER, whose slot stays 0, so the
    // answer is null.
    if (!IsPlayer(owner) || !m_aiGroupShown[m_aiGroupOfKind[KIND_TERRITORY]])
        return nullptr;
    return m_aaPlayerColours[owner];
}
