#pragma once
// The role of a soldier while it mans a tower or castle: it stands on its
// place, looks out for enemies within reach of it and shoots or strikes
// them with its type's damage plus the place's bonus. The door guard of a
// building whose door is attacked holds the same role while it is out.

#include "BaseLib/StaticConfigVarInt.h"
#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SettlerRole.h"

class IEntity;

class CTowerSoldier final : public TPersistentRole<CTowerSoldier, ISettlerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CTowerSoldier";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::TOWER_SOLDIER;

    // The place kinds a tower gives its soldiers.
    static constexpr uint8_t PLACE_NONE = 0;
    static constexpr uint8_t PLACE_STONE_THROWER = 1;
    static constexpr uint8_t PLACE_ARCHER = 2;
    static constexpr uint8_t PLACE_DOOR_GUARD = 3;

    // A building has at most 21 places; a soldier faces one of six ways.
    static constexpr int LAST_PLACE_INDEX = 20;
    static constexpr int LAST_DIRECTION = 5;

    // The lists of a soldier type's list table the role starts.
    static constexpr int LIST_FIGHT = 1;
    static constexpr int LIST_STONE_THROW = 2;
    static constexpr int LIST_MELEE = 3;

    static constexpr int PROJECTILE_ARROW = 0;
    static constexpr int PROJECTILE_STONE = 5;
    static constexpr int PROJECTILE_DELAY = 15;
    static constexpr int ARCHER_RING = 20;
    // A door guard without a victim for this long goes back inside.
    static constexpr uint32_t DOOR_GUARD_PATIENCE = 45;

    CTowerSoldier() = default;
    explicit CTowerSoldier(std::istream& stream);

    static CStaticConfigVarInt& StoneThrowerExtraDamage();
    static CStaticConfigVarInt& BowmanExtraDamage();
    static CStaticConfigVarInt& DoorGuardExtraDamage();

    // The first enemy next to the position (ring 1), 0 for none; and the
    // same over rings 1 to 20 when enemy strength lies near.
    static int FindTowerTarget(int player, int32_t position);
    static int FindArcherTarget(int player, int32_t position);

    void SetTowerPlace(int placeIndex, int placeKind, int direction);
    // Where the soldier's picture stands on the building, in pixels (also
    // the start offsets of its projectiles).
    void SetDrawOffset(float x, float y)
    {
        m_fDrawOffsetX = x;
        m_fDrawOffsetY = y;
    }

    // A soldier standing out at the door goes back into the position grid,
    // which the saved game does not keep: the enemies' searches find it
    // there.
    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdate(CSettler& settler) override;
    void LogicUpdateJob(CSettler&) override {}
    void NextJobPart(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;
    int ModifyDamage(int amount) override;

    int GetPlaceIndex() const { return m_byPlaceIndex; }
    int GetPlaceKind() const { return m_byPlaceKind; }
    int GetDirection() const { return m_byDirection; }
    int GetAttackValue() const { return m_byAttackValue; }
    uint32_t GetLastActivityTick() const { return m_uLastActivityTick; }

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_byPlaceIndex, FIELD.InRange(0, LAST_PLACE_INDEX));
        v.Field(self.m_byPlaceKind, FIELD.InRange(PLACE_NONE, PLACE_DOOR_GUARD));
        v.Field(self.m_byDirection, FIELD.InRange(0, LAST_DIRECTION));
        v.Field(self.m_byAttackValue);
        v.Field(self.m_uLastActivityTick);
    }

    // The blow that has just ended reaches its victim.
    void Strike(CSettler& settler);
    void LookOut(CSettler& settler);
    void Engage(CSettler& settler, const IEntity& target, int bonus, bool melee);
    void Idle(CSettler& settler);
    void SetAttackValue(const CSettler& settler, int bonus);
    void Shoot(const CSettler& settler, int projectile, const IEntity& target) const;
    // The settler leaves its tower: it is selectable and free again.
    void LeaveTower(CSettler& settler, int tower);

    uint8_t m_byPlaceIndex = 0;
    uint8_t m_byPlaceKind = PLACE_NONE;
    uint8_t m_byDirection = 0;
    uint8_t m_byAttackValue = 0;
    uint32_t m_uLastActivityTick = 0;
};
