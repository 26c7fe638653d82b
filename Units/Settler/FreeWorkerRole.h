#pragma once
// The free worker: works on the open land for its building. It walks out
// to a tree, stone, plant or fish ground, works on it, takes the yield,
// plants new objects, and brings the good home to the building's pile.
// Inside and beside the building it moves only its drawing offset.

#include "Units/Settler/HomeWorkerRole.h"
#include "Units/Settler/PersistentRole.h"

class CFreeWorkerRole final : public TPersistentRole<CFreeWorkerRole, IHomeWorkerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CFreeWorkerRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::FREE_WORKER;

    CFreeWorkerRole() = default;
    explicit CFreeWorkerRole(std::istream& stream);

    void LogicUpdateJob(CSettler& settler) override;
    void UpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;

    int GetCarriedGood() const { return m_byCarriedGood; }
    bool IsWorking() const { return m_byWorking != 0; }
    int GetPlantType() const { return m_wPlantType; }
    float GetStepX() const { return m_Step.m_fX; }
    float GetStepY() const { return m_Step.m_fY; }

private:
    friend TPersistentRole;
    // The stored fields after the base part and the version; the steps go
    // straight to the stream between them.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_byCarriedGood);
        v.Field(self.m_byWorking);
        self.m_Step.Visit(v.GetStream());
        v.Field(self.m_wPlantType);
    }

    void BackHome(CSettler& settler);
    void ClearReserved() const;
    void FaceWater(CSettler& settler) const;
    // The cell of the settler less the offset of its type's search entry.
    bool SearchCell(const CSettler& settler, int entry, int& x, int& y) const;
    void CheckScheduled(const CSettler& settler, const char* message) const;
    void GatherResource(CSettler& settler);

    uint8_t m_byCarriedGood = 0;
    uint8_t m_byWorking = 0;
    uint16_t m_wPlantType = 0;
    SVirtualStep m_Step;
};
