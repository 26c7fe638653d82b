#pragma once
// The base of every object on the map: identity (id, serial, kind, type),
// owner and race, position, health, state flags, the AI's record and the
// link into the entity position grid, with the operations every map object
// answers. Entities are owned by the entity table of CMapObjectMgr and
// address one another by id.

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "BaseLib/Persistence.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IEntityAIRecord.h"

struct SGfxObjectInfo;
class CEntityEvent;
class IAnimatedEntity;
class IMovingEntity;

class IEntity : public CPersistence
{
public:
    static constexpr uint32_t VERSION = 2;

    // A new entity under a free id; enters the entity table with a new serial.
    explicit IEntity(int id);
    // Reads the stored part and enters the table with the stored serial.
    explicit IEntity(std::istream& stream);
    // Leaves the position grid, frees the AI record, clears the flags and
    // marks the serial destroyed; a slot of the table that still names this
    // entity is cleared.
    ~IEntity() override;
    IEntity(const IEntity&) = delete;
    IEntity& operator=(const IEntity&) = delete;

    void Store(std::ostream& stream) const override;
    virtual void ClearSelectionFlags();
    virtual void OnKilled();
    virtual SGfxObjectInfo* GetDrawInfo() = 0;
    virtual void Heal(int amount);
    virtual void DamageBy(int amount, int attackerPlayer);
    virtual void Damage(int amount);
    virtual void ApplyWork(int amount);
    virtual int GetHealth() const;
    virtual int GetMaxHealth() const;
    virtual void PlaceOnMap(int32_t position);
    virtual void RemoveFromMap();
    virtual int GetGoodType() const;
    virtual void UnlinkEntity(int id);
    virtual void SetLink(int linkKind, int id);
    virtual int GetLink(int linkKind) const;
    virtual void RefreshGridPosition();
    virtual void PostEvent(const CEntityEvent& event);
    virtual uint32_t GetGroupMask() const;
    virtual uint32_t SetGroupMask(uint32_t mask);
    virtual uint32_t AddGroupBits(uint32_t bits);
    virtual uint32_t ClearGroupBits(uint32_t bits);

    // The entity as a scheduled object, null for one that is never woken.
    // The ring asks this for every wake-up; it is much cheaper than a
    // dynamic_cast through the class tree.
    virtual IAnimatedEntity* AsAnimatedEntity() { return nullptr; }
    // The entity as a walking object, null for one without a walker; asked
    // by the path costs for every neighbour, so as cheap as the one above.
    virtual IMovingEntity* AsMovingEntity() { return nullptr; }

    int GetMapIndex() const;
    void SetAIData(std::unique_ptr<IEntityAIRecord> record);
    IEntityAIRecord* GetAIData() const { return m_pAIData.get(); }
    // Releases and frees the AI record.
    void ReleaseAIData();
    void RemoveFromGroups();
    void RemoveFromMapIfPlaced();

    int32_t GetSerial() const { return m_iSerial; }
    void SetSerial(int32_t serial) { m_iSerial = serial; }
    bool IsKilled() const { return (m_iSerial & EntitySerial::KILLED) != 0; }
    uint16_t GetId() const { return m_wId; }
    uint8_t GetKind() const { return m_byKind; }
    void SetKind(uint8_t kind) { m_byKind = kind; }
    uint8_t GetType() const { return m_byType; }
    void SetType(uint8_t type) { m_byType = type; }
    uint32_t GetStateFlags() const { return m_uStateFlags; }
    bool HasStateFlags(uint32_t flags) const { return (m_uStateFlags & flags) != 0; }
    void SetStateFlags(uint32_t flags) { m_uStateFlags |= flags; }
    void ClearStateFlags(uint32_t flags) { m_uStateFlags &= ~flags; }
    int32_t GetPosition() const { return m_iPosition; }
    void SetPosition(int32_t position) { m_iPosition = position; }
    int GetX() const { return MapPosX(uint32_t(m_iPosition)); }
    int GetY() const { return MapPosY(uint32_t(m_iPosition)); }
    uint8_t GetPlayerAndRace() const { return m_byPlayerRace; }
    int GetPlayer() const { return m_byPlayerRace >> 4; }
    int GetRace() const { return m_byPlayerRace & 0x0F; }
    void SetPlayerAndRace(int player, int race) { m_byPlayerRace = uint8_t((player & 0x0F) << 4 | (race & 0x0F)); }
    void SetHealth(int health) { m_byHealth = uint8_t(health); }

    // Links of the entity position grid's cell list.
    uint16_t GetGridPrev() const { return m_awGridLink[0]; }
    uint16_t GetGridNext() const { return m_awGridLink[1]; }
    void SetGridLink(uint16_t prev, uint16_t next) { m_awGridLink[0] = prev; m_awGridLink[1] = next; }
    bool IsGridLinked() const { return m_awGridLink[0] != GRID_NOT_LINKED; }

protected:
    int32_t m_iSerial = EntitySerial::UNREGISTERED;
    uint16_t m_wId = 0;
    uint8_t m_byKind = 0;
    uint8_t m_byType = 0;
    std::unique_ptr<IEntityAIRecord> m_pAIData;
    uint32_t m_uStateFlags = 0;
    int32_t m_iPosition = 0;
    uint16_t m_awGridLink[2] = {GRID_NOT_LINKED, GRID_NOT_LINKED};
    uint8_t m_byPlayerRace = 0;
    uint8_t m_byHealth = 0;

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};

// The player whose attack is being applied (0 = none); set by
// IEntity::DamageBy for the length of its damage call and read by the kill.
extern int g_iCurrentAttacker;
