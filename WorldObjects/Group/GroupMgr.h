#pragma once
// The unit groups: for every player ten numbered groups of at most 100
// units, the squad leader who may lead a group, group orders that spread
// their targets over free cells of the units' own sector, and the two
// side-bar records. One instance for the whole program, cleared at every
// game set-up; saved as chunk 134.

#include <array>
#include <cstdint>

#include "BaseLib/IKZChunkObject.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldObjects/Group/IGroupMgr.h"

class IEntity;

class CGroupMgr final : public IGroupMgr, public IEntityGroups, public IKZChunkObject
{
public:
    static constexpr int CHUNK_ID = 134;
    static constexpr int PLAYER_COUNT = 9;   // 0..8
    static constexpr int GROUP_COUNT = 11;   // 0..10; the game uses 1..10
    static constexpr int MAX_MEMBERS = 100;
    static constexpr uint32_t LED_MEMBER_BIT = 0x800;
    static constexpr int LEADER_SHIFT = 12;
    static constexpr uint32_t START_TAG = 0x3257F159;
    static constexpr uint32_t END_TAG = 0x3257F151;
    static constexpr uint32_t VERSION = 1;
    static constexpr int ORDER_NO_SPREAD = 8;

    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;
    void Clear() override;
    int GetGroupCount(int player, int group) const override;
    // The group's ids; null for a player or group outside the tables.
    const uint16_t* GetGroupIds(int player, int group) const override;
    bool AddToGroup(int player, int group, int id) override;
    bool RemoveFromGroup(int player, int group, int id) override;
    void RemoveFromAllGroups(int id) override;
    void ClearGroup(int player, int group) override;
    bool IsGroupLed(int player, int group) const override;
    // The caller hands over only units of the commanding player.
    void CommandUnits(int count, const uint16_t* ids, int x, int y, int flags) override;

    // Fill the published records and send them (606 opening, 607 refreshing).
    void FillGroupSideBarInfo(bool open);
    void FillMagicSpellSideBarInfo(bool open);

private:
    struct SGroup
    {
        int32_t m_iCount = 0;
        std::array<uint16_t, MAX_MEMBERS> m_awIds{};
    };
    struct STables
    {
        uint8_t m_abyLed[PLAYER_COUNT][GROUP_COUNT] = {};
        SGroup m_aGroups[PLAYER_COUNT][GROUP_COUNT];
    };

    static bool IsGameGroup(int player, int group);
    static bool IsSquadLeader(const IEntity& entity);
    void SetMembersLedBit(int player, int group, bool set);

    STables m_Tables;
};

// The program's unit groups.
extern CGroupMgr g_cGroupMgr;
