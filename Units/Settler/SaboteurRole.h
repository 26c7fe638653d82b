#pragma once
// The saboteur: a soldier that hides from enemies on land where none sees
// it, shows itself when it strikes, and damages its targets by its type's
// damage alone, without the strength factors of the soldiers.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/SoldierRole.h"

class CSaboteurRole final : public TPersistentRole<CSaboteurRole, CSoldierRole>
{
public:
    static constexpr const char* CLASS_NAME = "CSaboteurRole";
    static constexpr uint32_t VERSION = 3;
    static constexpr uint32_t OLDEST_VERSION = 2;
    static constexpr int KIND = RoleKind::SABOTEUR;
    static constexpr uint32_t UNMASKED_TICKS = 45;

    CSaboteurRole() = default;
    // Versions 2 (no check tick: the first check comes at once) and 3.
    explicit CSaboteurRole(std::istream& stream);

    void LogicUpdate(CSettler& settler) override;
    void Init(CSettler& settler) override;

    uint32_t GetNextDisguiseCheck() const { return m_uNextCheck; }

protected:
    void Attack(IMovingEntity& owner, int target, uint32_t attackKind) override;

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_uNextCheck, FIELD.Since(3));
    }

    uint32_t m_uNextCheck = 0;
};
