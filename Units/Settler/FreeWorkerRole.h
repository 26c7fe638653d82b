#pragma once
// The free worker: works on the open land for its building. It walks out
// to a tree, stone, plant or fish ground, works on it, takes the yield,
// plants new objects, and brings the good home to the building's pile.
// Inside and beside the building it moves only its drawing offset.

#include "Units/Settler/HomeWorkerRole.h"

class CFreeWorkerRole final : public IHomeWorkerRole
{
public:
    static constexpr const char* CLASS_NAME = "CFreeWorkerRole";
    static constexpr uint32_t VERSION = 1;
    static uint32_t s_uClassID;

    CFreeWorkerRole() = default;
    explicit CFreeWorkerRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdateJob(CSettler& settler) override;
    void UpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;
    int GetRoleType() const override { return RoleKind::FREE_WORKER; }

    int GetCarriedGood() const { return m_byCarriedGood; }
    bool IsWorking() const { return m_byWorking != 0; }
    int GetPlantType() const { return m_wPlantType; }
    float GetStepX() const { return m_Step.m_fX; }
    float GetStepY() const { return m_Step.m_fY; }

private:
    // The stored fields after the base part; the steps go straight to the
    // stream between them.
    template <class TSelf, class TVisitor, class TStream>
    static void Fields(TSelf& self, TVisitor& v, TStream& stream);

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
