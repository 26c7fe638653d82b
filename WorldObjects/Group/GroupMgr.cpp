/*
 * Keeps the numbered unit groups of each player, sends move orders to lists of units and fills the
 * side bar records. Membership is held twice, as id lists in the tables and as bits in the group
 * mask of each entity, and a squad leader also marks the group and its members as led. AddToGroup
 * and RemoveFromGroup change these together, and the other removals go through RemoveFromGroup.
 * Save and Load handle the tables alone, not the masks of the entities.
 */
#include "WorldObjects/Group/GroupMgr.h"

#include <memory>

#include "BaseLib/IKZChunk.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Group/TargetSpreader.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/PlayerTables.h"

CGroupMgr g_cGroupMgr;

namespace
{

IEntity* EntityOf(int id)
{
    return g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

// Accepts group 0, which has a slot in the tables and can be read; IsGameGroup shuts it out of all
// changes to single groups.
bool InTables(int player, int group)
{
    return player >= 0 && player < CGroupMgr::PLAYER_COUNT && group >= 0 && group < CGroupMgr::GROUP_COUNT;
}

uint32_t GroupBit(int group)
{
    return 1u << group;
}

// The side bar opens (606) or, when open, refreshes (607).
void SendSideBar(const CInfoExchange& record, bool open)
{
    Service<IGameMessages>().Publish(InfoEvent::SideBar(!open), record);
}

// Side-bar kind of a settler category: soldiers, category 7, categories 10 and 11.
uint8_t SideBarKind(uint32_t category)
{
    if (category >= 2 && category <= 6)
        return 1;
    if (category == 7)
        return 2;
    if (category == 10 || category == 11)
        return 3;
    return 0;
}
}  // namespace

bool CGroupMgr::IsGameGroup(int player, int group)
{
    return player >= 0 && player < PLAYER_COUNT && group >= 1 && group < GROUP_COUNT;
}

bool CGroupMgr::IsSquadLeader(const IEntity& entity)
{
    return entity.GetKind() == EntityKind::SETTLER && entity.GetType() == SETTLER_SQUADLEADER;
}

void CGroupMgr::Clear()
{
    // Resets the tables only. Unlike ClearGroup it leaves the group bits of the entities as they
    // are.
    m_Tables = STables{};
}

int CGroupMgr::GetGroupCount(int player, int group) const
{
    return InTables(player, group) ? m_Tables.m_aGroups[player][group].m_iCount : 0;
}

const uint16_t* CGroupMgr::GetGroupIds(int player, int group) const
{
    // Points into the live tables: only the first GetGroupCount entries are members, and adding or
    // removing units changes what the caller sees.
    return InTables(player, group) ? m_Tables.m_aGroups[player][group].m_awIds.data() : nullptr;
}

bool CGroupMgr::IsGroupLed(int player, int group) const
{
    return InTables(player, group) && (m_Tables.m_abyLed[player][group] & 1) != 0;
}

void CGroupMgr::SetMembersLedBit(int player, int group, bool set)
{
    const SGroup& g = m_Tables.m_aGroups[player][group];
    for (int i = 0; i < g.m_iCount; ++i)
    {
        IEntity* member = EntityOf(g.m_awIds[size_t(i)]);
        if (!member)
            continue;
        if (set)
            member->AddGroupBits(LED_MEMBER_BIT);
        else
            member->ClearGroupBits(LED_MEMBER_BIT);
    }
}

bool CGroupMgr::AddToGroup(int player, int group, int id)
{
    if (!IsGameGroup(player, group))
        return false;
    IEntity* entity = EntityOf(id);
    SGroup& g = m_Tables.m_aGroups[player][group];
    const uint32_t bit = GroupBit(group);
    if (!entity || entity->GetPlayer() != player || (entity->GetGroupMask() & bit) != 0 || g.m_iCount >= MAX_MEMBERS)
        return false;
    if (IsSquadLeader(*entity))
    {
        // A leader belongs to one group at most and a group has one leader at most, so a leader
        // with any group bit is refused.
        if (IsGroupLed(player, group) || entity->GetGroupMask() != 0)
            return false;
        // The leader's mask holds the group bit and, from LEADER_SHIFT up, the group number: group
        // 3 gives 8 and 3 << LEADER_SHIFT.
        entity->SetGroupMask(bit | uint32_t(group) << LEADER_SHIFT);
        // Done before the leader's own id joins the list, so the leader does not get the bit meant
        // for its members.
        SetMembersLedBit(player, group, true);
        m_Tables.m_abyLed[player][group] |= 1;
    }
    else if ((entity->AddGroupBits(bit) & bit) == 0)
    {
        // The entity did not take the bit, so its id must stay out of the list or list and mask
        // would disagree.
        return false;
    }
    g.m_awIds[size_t(g.m_iCount++)] = uint16_t(id);
    return true;
}

bool CGroupMgr::RemoveFromGroup(int player, int group, int id)
{
    if (!IsGameGroup(player, group))
        return false;
    IEntity* entity = EntityOf(id);
    const uint32_t bit = GroupBit(group);
    if (!entity || entity->GetPlayer() != player || (entity->GetGroupMask() & bit) == 0)
        return false;
    SGroup& g = m_Tables.m_aGroups[player][group];
    for (int i = 0; i < g.m_iCount; ++i)
    {
        if (g.m_awIds[size_t(i)] != id)
            continue;
        // The last id fills the gap, so the order is not kept: taking 5 out of 5, 7, 9 leaves 9,
        // 7.
        g.m_awIds[size_t(i)] = g.m_awIds[size_t(g.m_iCount - 1)];
        g.m_awIds[size_t(--g.m_iCount)] = 0;
        break;
    }
    if (IsSquadLeader(*entity))
    {
        // The whole mask can go, since a leader is in no other group.
        entity->SetGroupMask(0);
        m_Tables.m_abyLed[player][group] &= uint8_t(~1u);
        SetMembersLedBit(player, group, false);
    }
    else
    {
        entity->ClearGroupBits(bit);
    }
    return true;
}

void CGroupMgr::RemoveFromAllGroups(int id)
{
    IEntity* entity = EntityOf(id);
    if (!entity)
        return;
    // A copy, because RemoveFromGroup changes the mask while the loop still tests it.
    const uint32_t mask = entity->GetGroupMask();
    for (int group = 1; group < GROUP_COUNT; ++group)
        if ((mask & GroupBit(group)) != 0)
            RemoveFromGroup(entity->GetPlayer(), group, id);
    // Clears what is left in the mask besides the bits of the groups just handled.
    entity->SetGroupMask(0);
}

void CGroupMgr::ClearGroup(int player, int group)
{
    if (!IsGameGroup(player, group))
        return;
    SGroup& g = m_Tables.m_aGroups[player][group];
    // Works from the end of the list, and each pass shortens it by one in either branch, so the
    // loop ends even if no member can be found.
    while (g.m_iCount > 0)
    {
        const int count = g.m_iCount;
        // A member that is gone or changed hands cannot be removed: its id is
        // dropped all the same.
        if (!RemoveFromGroup(player, group, g.m_awIds[size_t(count - 1)]) || g.m_iCount == count)
            g.m_awIds[size_t(--g.m_iCount)] = 0;
    }
}

void CGroupMgr::CommandUnits(int count, const uint16_t* ids, int x, int y, int flags)
{
    int first = 0;
    auto takesPart = [](const IEntity* e) {
        return e && e->HasStateFlags(EntityFlag::COMMANDABLE) && !e->HasStateFlags(EntityFlag::OFF_MAP);
    };
    // The first unit that takes part leads the order; if there is none, nothing is sent.
    while (first < count && !takesPart(EntityOf(ids[first])))
        ++first;
    if (first >= count)
        return;
    // Packs x into the low and y into the high 16 bits: x = 5 and y = 20 give 0x00140005.
    const int32_t requested = int32_t(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16);
    const bool spread = (flags & ORDER_NO_SPREAD) == 0;
    CTargetSpreader spreader;
    if (spread)
    {
        const IEntity* leader = EntityOf(ids[first]);
        // The leader alone decides the mode and the starting position, also for a mixed list.
        const int mode = leader->GetKind() == EntityKind::SHIP ? 3 : 1;
        spreader.Begin(x, y, count, mode, leader->GetPosition());
    }
    for (int i = first; i < count; ++i)
    {
        IEntity* unit = EntityOf(ids[i]);
        // Tested before a target is drawn, so a unit that takes no part uses up none.
        if (!takesPart(unit))
            continue;
        if (spread)
            unit->PostEvent(CEntityEvent::GoTo(flags, spreader.Next(), requested));
        else
            unit->PostEvent(CEntityEvent::GoTo(flags, 0));
    }
}

void CGroupMgr::FillGroupSideBarInfo(bool open)
{
    CGroupSideBarInfo& info = g_cInfoRecords.m_GroupSideBarInfo;
    info.Clear();
    info.m_iKind = CGroupSideBarInfo::KIND;
    if (LocalPlayer >= 0 && LocalPlayer < PLAYER_COUNT)
    {
        for (int group = 1; group < GROUP_COUNT; ++group)
        {
            const SGroup& g = m_Tables.m_aGroups[LocalPlayer][group];
            // The first id in the list stands for the whole group, so the shown kind can change
            // when a removal moves another id to the front.
            const IEntity* member = g.m_iCount > 0 ? EntityOf(g.m_awIds[0]) : nullptr;
            if (member)
                info.m_aiGroupKind[group - 1] = SideBarKind(member->GetStateFlags() & EntityFlag::CATEGORY_MASK);
        }
    }
    SendSideBar(info, open);
}

void CGroupMgr::FillMagicSpellSideBarInfo(bool open)
{
    CMagicSpellSideBarInfo& info = g_cInfoRecords.m_MagicSpellSideBarInfo;
    info.Clear();
    info.m_iKind = CMagicSpellSideBarInfo::KIND;
    IMagicService& magic = Service<IMagicService>();
    const int mana = magic.GetCurrentManaAmount(LocalPlayer);
    for (int spell = 0; spell < CMagicSpellSideBarInfo::SPELLS; ++spell)
    {
        CMagicSpellSideBarInfo::SSpell& entry = info.m_aSpells[spell];
        entry.m_iSpell = spell;
        entry.m_iCastable = magic.GetCastableSpellCount(LocalPlayer, spell);
        entry.m_iCost = magic.GetSpellCost(LocalPlayer, spell);
        // A cost of 50 gives 25 with 200 mana and 125 with 40, so values above 100 occur. The
        // product is formed in 64 bits so that it cannot overflow, and mana below 1 gives 0
        // instead of a division by zero.
        entry.m_iCostPercent = mana < 1 ? 0 : int32_t(int64_t(entry.m_iCost) * 100 / mana);
    }
    SendSideBar(info, open);
}

void CGroupMgr::Save(IKZChunk& chunk)
{
    chunk.WriteTag(START_TAG);
    chunk.WriteInt(VERSION);
    // Counts the groups without group 0, although the loops below write group 0 as well.
    chunk.WriteInt(GROUP_COUNT - 1);
    chunk.WriteInt(MAX_MEMBERS);
    for (int player = 0; player < PLAYER_COUNT; ++player)
    {
        for (int group = 0; group < GROUP_COUNT; ++group)
        {
            const SGroup& g = m_Tables.m_aGroups[player][group];
            chunk.WriteInt(m_Tables.m_abyLed[player][group]);
            chunk.WriteInt(uint32_t(g.m_iCount));
            for (int i = 0; i < g.m_iCount; ++i)
                chunk.WriteInt(g.m_awIds[size_t(i)]);
        }
    }
    chunk.WriteTag(END_TAG);
}

void CGroupMgr::Load(IKZChunk& chunk)
{
    auto tables = std::make_unique<STables>();
    chunk.ReadTag(START_TAG);
    // Version and table sizes must match exactly, because the loops below rely on the same
    // dimensions that Save used.
    chunk.ReadIntInRange(VERSION, VERSION);
    chunk.ReadIntInRange(GROUP_COUNT - 1, GROUP_COUNT - 1);
    chunk.ReadIntInRange(MAX_MEMBERS, MAX_MEMBERS);
    for (int player = 0; player < PLAYER_COUNT; ++player)
    {
        for (int group = 0; group < GROUP_COUNT; ++group)
        {
            SGroup& g = tables->m_aGroups[player][group];
            tables->m_abyLed[player][group] = uint8_t(chunk.ReadIntInRange(0, 255));
            // The limit keeps the ids that follow inside the member array.
            const int count = int(chunk.ReadIntInRange(0, MAX_MEMBERS));
            for (int i = 0; i < count; ++i)
                g.m_awIds[size_t(g.m_iCount++)] = uint16_t(chunk.ReadIntInRange(0, 65535));
        }
    }
    chunk.ReadTag(END_TAG);
    // Replaced only after the end tag was read, so an exception before this point leaves the
    // current groups unchanged.
    m_Tables = *tables;
}
