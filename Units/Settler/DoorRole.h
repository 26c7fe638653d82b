#pragma once
// The role of a tower door's guard (settler type 63): a target that
// attackers must beat down. It keeps the door's health, regains one point
// every 15 ticks after a hit until the door is whole, and tells the tower
// when the guard is released. It never walks and is never drawn.

#include "BaseLib/StaticConfigVarInt.h"
#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SettlerRole.h"

class CDoorRole final : public TPersistentRole<CDoorRole, ISettlerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CDoorRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::DOOR;
    static constexpr int REGENERATION_TICKS = 15;

    CDoorRole() = default;
    explicit CDoorRole(std::istream& stream);

    // The door's full health, section Logic.
    static CStaticConfigVarInt& MaxTowerDoorHealth();
    // Start health: the low 8 bits of the variable, at least 1.
    static int GetStartHealth();
    // Regeneration stops here: the variable, at most what the byte holds.
    static int GetFullHealth();

    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler&) override { return nullptr; }
    void LogicUpdate(CSettler& settler) override;
    void LogicUpdateJob(CSettler&) override {}
    void UpdateJob(CSettler&) override {}
    void NextJobPart(CSettler&) override {}
    void TakeJob(CSettler&) override {}
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler&, const CEntityEvent&) override {}
    int ModifyDamage(int amount) override;
    bool Release(CSettler& settler, int reason) override;

private:
    friend TPersistentRole;
    // Nothing is stored after the base part and the version.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf&, TVisitor&)
    {
    }
};
