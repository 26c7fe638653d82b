#pragma once
// The thief: sent into foreign land it takes one good from a pile near its
// target (any pile there, or a loose pile anywhere), carries it home and
// puts it down as loose goods; like the saboteur it hides from enemies.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SelectableSettlerRole.h"

class CThiefRole final : public TPersistentRole<CThiefRole, ISelectableSettlerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CThiefRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::THIEF;
    static constexpr int LIST_GET_GOOD = 213;
    static constexpr int LIST_PUT_DOWN = 214;
    static constexpr int LIST_GO_FULL = 215;
    static constexpr int LIST_GO_EMPTY = 216;
    static constexpr int16_t WALK = 277;
    static constexpr int16_t WALK_WITH_GOOD = 278;
    static constexpr int STEAL_SEARCH_ENTRIES = 16;

    CThiefRole() = default;
    explicit CThiefRole(std::istream& stream);

    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdate(CSettler& settler) override;
    void LogicUpdateJob(CSettler& settler) override;
    void UpdateJob(CSettler& settler) override;
    void NextJobPart(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;

    int GetCarriedGood() const { return m_byCarriedGood; }
    // The tick of the next disguise check, which the stream leaves out.
    uint32_t GetNextDisguiseCheck() const { return m_uNextCheck; }
    void SetNextDisguiseCheck(uint32_t tick) { m_uNextCheck = tick; }
    // Whether the land at the position belongs to the thief's alliance.
    static bool IsAllianceLand(const CSettler& settler, int32_t position);
    // Reserves one good of the first pile worth robbing around the thief.
    bool FindStealTarget(CSettler& settler);

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_byCarriedGood);
        v.template Sequence<uint32_t>(self.m_OwnList, FIELD.InRange(0, 255), [](auto& visitor, auto& part) { visitor.Object(part); });
        uint8_t index = 0;
        if constexpr (!TVisitor::LOADING)
            index = self.OwnListIndex();
        v.Field(index);
        if constexpr (TVisitor::LOADING)
        {
            v.CheckRead(self.m_OwnList.empty() ? index == 0 : index < self.m_OwnList.size());
            self.m_byLoadedIndex = index;
        }
    }
    // The settler's part in the own list, as the stream keeps it.
    uint8_t OwnListIndex() const;
    void StartList(CSettler& settler, int listId);
    void Walk(CSettler& settler, uint32_t flags);
    void DropCarried(CSettler& settler);
    void SetCarried(uint8_t good);

    CJobList m_OwnList;
    uint32_t m_uNextCheck = 0;  // not stored
    uint8_t m_byCarriedGood = 0;
    uint8_t m_byLoadedIndex = 0;
};
