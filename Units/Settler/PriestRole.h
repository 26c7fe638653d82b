#pragma once
// The priest: sent with a spell and a target, it walks until the target
// lies within the spell's range, casts the spell through the game's magic
// and goes back to its default list; a plain go-to command only walks.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SelectableSettlerRole.h"

class CPriestRole final : public TPersistentRole<CPriestRole, ISelectableSettlerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CPriestRole";
    static constexpr uint32_t VERSION = 2;
    static constexpr uint32_t OLDEST_VERSION = 1;
    static constexpr int KIND = RoleKind::PRIEST;
    static constexpr int LIST_WORK = 183;
    static constexpr int LIST_WALK = 240;
    static constexpr int NO_SPELL = -1;
    static constexpr int LAST_SPELL = 7;
    static constexpr uint32_t CAST_FLAGS = 0x10000000;

    CPriestRole() = default;
    explicit CPriestRole(std::istream& stream);

    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdateJob(CSettler& settler) override;
    void NextJobPart(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;

    int GetPendingSpell() const { return m_iPendingSpell; }

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_iPendingSpell, FIELD.Since(2, NO_SPELL).InRange(NO_SPELL, LAST_SPELL));
        v.template Sequence<uint32_t>(self.m_OwnList, FIELD.InRange(0, 255), [](auto& visitor, auto& part) { visitor.Object(part); });
    }
    // A pending spell whose range reaches the target from where the priest stands.
    bool SpellReaches(const CSettler& settler) const;
    void Cast(CSettler& settler);

    CJobList m_OwnList;  // kept and stored, never filled
    int32_t m_iPendingSpell = NO_SPELL;
};
