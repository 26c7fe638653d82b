#pragma once
// The minimap's tables: which entities get a dot, in which colour, and
// which of the four button groups are shown. The role colours (own,
// allied, hostile, neutral) come from the configuration, the players' dot
// colours follow the teams as the local player sees them, and the
// territory takes each player's own colour. This machine's display alone:
// never saved, never sent, never read by the simulation.

#include <cstdint>

namespace MinimapFlag
{
// The minimap's four buttons.
constexpr uint32_t BUILDINGS = 1;
constexpr uint32_t MILITARY = 2;
constexpr uint32_t CIVILIANS = 4;
constexpr uint32_t SECTORS = 8;
// What a game starts with: everything but the territory.
constexpr uint32_t START = BUILDINGS | MILITARY | CIVILIANS;
}  // namespace MinimapFlag

class CMinimapSettings
{
public:
    static constexpr int KINDS = 132;
    static constexpr int GROUPS = 6;
    static constexpr int MAX_PLAYERS = 8;
    static constexpr int ROLE_OWN = 0;
    static constexpr int ROLE_ALLIED = 1;
    static constexpr int ROLE_HOSTILE = 2;
    static constexpr int ROLE_NEUTRAL = 3;
    static constexpr int GROUP_BUILDINGS = 0;
    static constexpr int GROUP_MILITARY = 1;
    static constexpr int GROUP_CIVILIANS = 2;
    static constexpr int GROUP_TERRITORY = 3;
    static constexpr int GROUP_NEVER = 5;
    // The minimap kinds beyond the entity kinds.
    static constexpr int KIND_ARMED_SETTLER = 22;
    static constexpr int KIND_TERRITORY = 127;
    static constexpr uint32_t ARMED_MASK = 0x0000000F;
    static constexpr uint32_t LOCAL_COLOUR_FLAG = 0x10000000;

    using TColour = uint32_t[3];  // R, G, B

    CMinimapSettings();

    // At the start of every game, once its players exist: the kinds'
    // groups and buttons, the role colours of the configuration section
    // "MINIMAP_COLORS", the players' dot colours and their own colours from
    // the graphics library. Every group starts hidden.
    void InitMinimapSettings();
    // The minimap buttons' bit set (MinimapFlag).
    void SetMinimapFilter(uint32_t flags);
    // The local player in the own colour, players of its team in the
    // allied colour, all others in the hostile colour.
    void UpdateMinimapPlayerColours();

    // The dot of an entity (its kind, player and state flags), or null
    // when it gets none: no kind, no player, a kind outside the table, a
    // group that is hidden or never drawn. Military dots take their
    // player's dot colour, all others the neutral colour.
    const uint32_t* GetEntityDotColour(int kind, int player, uint32_t stateFlags) const;
    // The territory colour of a cell's owner, or null: no owner, or the
    // territory hidden.
    const uint32_t* GetTerritoryColour(int owner) const;

    const uint32_t* GetRoleColour(int role) const { return m_aaRoleColours[role]; }
    // Players 1..8.
    const uint32_t* GetPlayerDotColour(int player) const { return m_aaPlayerDotColours[player]; }
    const uint32_t* GetPlayerColour(int player) const { return m_aaPlayerColours[player]; }
    bool IsGroupShown(int group) const { return group >= 0 && group < GROUPS && m_aiGroupShown[group] != 0; }
    // GROUP_NEVER for a kind outside the table.
    int GetGroupOfKind(int kind) const { return IsKind(kind) ? m_aiGroupOfKind[kind] : GROUP_NEVER; }
    uint32_t GetButtonMask(int kind) const { return IsKind(kind) ? m_auButtonMask[kind] : 0; }

private:
    static bool IsKind(int kind) { return kind >= 0 && kind < KINDS; }
    static bool IsPlayer(int player) { return player >= 1 && player <= MAX_PLAYERS; }
    void ClearTables();

    TColour m_aaRoleColours[4];
    TColour m_aaPlayerDotColours[MAX_PLAYERS + 1];
    TColour m_aaPlayerColours[MAX_PLAYERS + 1];
    int32_t m_aiGroupShown[GROUPS];
    int32_t m_aiGroupOfKind[KINDS];
    uint32_t m_auButtonMask[KINDS];
};

// The running game's minimap, which the game owns; null when no game runs.
extern CMinimapSettings* g_pMinimapSettings;
