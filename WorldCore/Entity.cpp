/*
 * Gives map objects their shared life cycle: entering the entity table, being placed and linked
 * into the position grid, taking damage, being stored and leaving again. Both constructors
 * register the object under its id, and the destructor undoes grid link, AI record and table slot.
 * Placement writes the id into the world's moving-entity layer and then updates the grid, while
 * damage that uses up the health goes to the map object manager as a kill. Several virtual methods
 * do nothing or return 0 here and leave the behaviour to derived classes.
 */
#include "WorldCore/Entity.h"

#include <type_traits>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"

int g_iCurrentAttacker = 0;

IEntity::IEntity(int id)
    : m_wId(static_cast<uint16_t>(id))
{
    RequireMapObjectMgr().RegisterEntity(id, this, true);
}

template <class TSelf, class TVisitor>
void IEntity::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_wId);
    v.Field(self.m_byType);
    v.Field(self.m_iPosition);
    v.Field(self.m_byHealth);
    v.Field(self.m_byKind);
    v.Field(self.m_byPlayerRace);
    // The selection marks are this machine's own: never stored, cleared on load.
    if constexpr (std::is_const_v<TSelf>)
    {
        const int32_t stored = int32_t(self.m_uStateFlags & ~EntityFlag::SELECTED);
        v.Field(stored);
    }
    else
    {
        v.template FieldAs<int32_t>(self.m_uStateFlags);
        self.m_uStateFlags &= ~EntityFlag::SELECTED;
    }
    v.Field(self.m_iSerial);
}

IEntity::IEntity(std::istream& stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // A stored id the table cannot take, or one already taken, is a damaged
    // saved game. Nothing is registered yet, so the id is simply dropped.
    CMapObjectMgr& mgr = RequireMapObjectMgr();
    if (!IsValidEntityId(m_wId) || mgr.GetEntity(m_wId) != nullptr)
        throw CKZInvalidMapException();
    mgr.RegisterEntity(m_wId, this, false);
}

IEntity::~IEntity()
{
    RemoveEntityFromGridIfLinked(this);
    ReleaseAIData();
    m_uStateFlags = 0;
    m_iSerial |= EntitySerial::DESTROYED;
    // The manager may already be gone when an entity is destroyed, hence the check.
    if (g_pMapObjectMgr)
        g_pMapObjectMgr->ForgetEntity(m_wId, this);
}

void IEntity::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void IEntity::ClearSelectionFlags()
{
    ClearStateFlags(EntityFlag::SELECTED);
}

void IEntity::OnKilled()
{
}

void IEntity::Heal(int amount)
{
    // Computed as int so that 250 + 10 is cut to 255 instead of wrapping to 4; GetMaxHealth is not
    // consulted here.
    const int health = m_byHealth + amount;
    m_byHealth = static_cast<uint8_t>(health > 255 ? 255 : health);
}

void IEntity::DamageBy(int amount, int attackerPlayer)
{
    // Damage has no attacker parameter, so the global carries the player to KillEntity and returns
    // to 0 for damage without an attacker.
    g_iCurrentAttacker = attackerPlayer;
    Damage(amount);
    g_iCurrentAttacker = 0;
}

void IEntity::Damage(int amount)
{
    if (amount <= 0)
        return;
    // Damage equal to the health kills: at health 10, 9 leaves 1, while 10 sets 0 and reports the
    // kill.
    if (amount < m_byHealth)
    {
        m_byHealth = static_cast<uint8_t>(m_byHealth - amount);
        return;
    }
    m_byHealth = 0;
    RequireMapObjectMgr().KillEntity(m_wId, g_iCurrentAttacker);
}

void IEntity::ApplyWork(int)
{
}

int IEntity::GetHealth() const
{
    return m_byHealth;
}

int IEntity::GetMaxHealth() const
{
    return 0;
}

void IEntity::PlaceOnMap(int32_t position)
{
    ClearStateFlags(EntityFlag::OFF_MAP);
    // A negative position keeps the stored one. This comes before the layer write because the
    // bounds test and the map index are both derived from the position.
    if (position >= 0)
        m_iPosition = position;
    if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(GetX(), GetY()))
        g_WorldManager.SetMovingEntityId(GetMapIndex(), m_wId);
    UpdateEntityGridPos(this);
}

void IEntity::RemoveFromMap()
{
    SetStateFlags(EntityFlag::OFF_MAP);
    if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(GetX(), GetY()))
        g_WorldManager.SetMovingEntityId(GetMapIndex(), 0);
    RemoveEntityFromGridIfLinked(this);
}

int IEntity::GetGoodType() const
{
    return 0;
}

void IEntity::UnlinkEntity(int)
{
}

void IEntity::SetLink(int, int)
{
}

int IEntity::GetLink(int) const
{
    return 0;
}

void IEntity::RefreshGridPosition()
{
    if (HasStateFlags(EntityFlag::COMMANDABLE))
        UpdateEntityGridPos(this);
}

void IEntity::PostEvent(const CEntityEvent&)
{
}

uint32_t IEntity::GetGroupMask() const
{
    return 0;
}

uint32_t IEntity::SetGroupMask(uint32_t)
{
    return 0;
}

uint32_t IEntity::AddGroupBits(uint32_t)
{
    return 0;
}

uint32_t IEntity::ClearGroupBits(uint32_t)
{
    return 0;
}

int IEntity::GetMapIndex() const
{
    return GetX() + GetY() * g_WorldManager.GetWidth();
}

void IEntity::SetAIData(std::unique_ptr<IEntityAIRecord> record)
{
    // The old record's Release must run before it is freed; replacing the pointer alone would skip
    // that call.
    ReleaseAIData();
    m_pAIData = std::move(record);
}

void IEntity::ReleaseAIData()
{
    if (!m_pAIData)
        return;
    m_pAIData->Release();
    m_pAIData.reset();
}

void IEntity::RemoveFromGroups()
{
    Service<IEntityGroups>().RemoveFromAllGroups(m_wId);
}

void IEntity::RemoveFromMapIfPlaced()
{
    if (!HasStateFlags(EntityFlag::OFF_MAP))
        RemoveFromMap();
}
