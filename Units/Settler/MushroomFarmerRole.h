#pragma once
// The Dark Tribe's mushroom farmer: it walks to the farm the tribe's rules
// send it to, plants the dark plants where the farm tells it, harvests
// mushrooms, and, once its farm no longer needs it, goes to the tribe's
// temple.

#include "Units/Settler/HomeWorkerRole.h"
#include "Units/Settler/PersistentRole.h"

class CMushroomFarmerRole final : public TPersistentRole<CMushroomFarmerRole, IHomeWorkerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CMushroomFarmerRole";
    static constexpr uint32_t VERSION = 2;
    static constexpr uint32_t OLDEST_VERSION = 1;
    static constexpr int KIND = 15;
    static constexpr uint32_t REFUSED_EVENT_FLAG = 0x80000000u;

    CMushroomFarmerRole() = default;
    explicit CMushroomFarmerRole(std::istream& stream);

    void LogicUpdateJob(CSettler& settler) override;
    void UpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override { TakeOwner(settler); }
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool ReRegister(CSettler&) override { return false; }
    bool Release(CSettler& settler, int reason) override;

    int GetPlantKind() const { return m_iPlantKind; }

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_iPlantKind, FIELD.Since(2, 0).InRange(0, 0xFFFF));
    }
    // One countdown step of a timed part; true when it is over.
    bool CountDown(CSettler& settler);
    void Leave(CSettler& settler);
    // Where a plant goes when he stands at the position: moved back by his
    // type's planting offsets.
    int32_t PlantPosition(const CSettler& settler, int32_t standing) const;

    int32_t m_iPlantKind = 0;
};
