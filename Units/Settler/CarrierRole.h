#pragma once
// The carrier: moves goods from pile to pile and to vehicles, boards and
// leaves vehicles, and is turned into builders, diggers, specialists and
// soldiers. Its sector hands it each transport; it gives itself back to
// the sector when the job list ends.

#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SettlerRole.h"

class CCarrierRole final : public TPersistentRole<CCarrierRole, ISettlerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CCarrierRole";
    static constexpr uint32_t VERSION = 3;
    static constexpr uint32_t OLDEST_VERSION = 1;
    static constexpr int KIND = RoleKind::CARRIER;

    static constexpr int LIST_FETCH_TOOL = 139;
    static constexpr int LIST_TRANSPORT = 140;
    static constexpr int LIST_TO_VEHICLE = 141;
    static constexpr int LIST_IDLE_FIRST = 142;
    static constexpr int LIST_GO_INACTIVE = 226;
    static constexpr int LIST_GO_ACTIVE = 227;
    static constexpr int LIST_FETCH_TOOL_TO_WORK = 228;

    // A new carrier: the idle limit from one draw of the game generator.
    CCarrierRole();
    explicit CCarrierRole(std::istream& stream);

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
    void SetLink(int kind, int id) override;
    int GetLink(int kind) const override;
    int GetConversionType() const override { return m_byConversionType; }
    bool SetConversionType(int type) override;

    void WalkBack(CSettler& settler);
    // Ends the conversion in the settler's sector and changes its type; the
    // settler has the new type's role afterwards and this role is retired.
    // A refused change gives the order back and frees the carrier; false then.
    bool CompleteConversion(CSettler& settler, bool restartJob, bool registerAsFree);
    void RetargetTo(int32_t position);

    int GetCarriedGood() const { return m_byCarriedGood; }
    int GetIdleCount() const { return m_wIdleCount; }
    int GetIdleLimit() const { return m_wIdleLimit; }

private:
    friend TPersistentRole;
    // The stored fields after the base part and the version.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_byCarriedGood);
        v.Field(self.m_byConversionType);
        v.Field(self.m_wSecondLink);
        v.Field(self.m_wDestination);
        v.Field(self.m_wLink3, FIELD.Since(2));
        v.Field(self.m_wLink4, FIELD.Since(2));
        v.Field(self.m_wIdleCount, FIELD.Since(3));
        v.Field(self.m_wIdleLimit, FIELD.Since(3));
    }
    static uint16_t DrawIdleLimit();
    void StartList(CSettler& settler, int listId);
    void PickUp(CSettler& settler);
    void ChangeTypeAtBarracks(CSettler& settler);
    void BoardVehicle(CSettler& settler, int vehicleId);
    void LeaveVehicle(CSettler& settler, int32_t position);
    // Converts and sends the new role to work at the home building.
    void ConvertToWorkAtHome(CSettler& settler);
    // Gives the order of the conversion type back to the sector.
    void GiveBackOrder(int sector) const;

    uint8_t m_byCarriedGood = 0;
    uint8_t m_byConversionType = 0;
    uint16_t m_wDestination = 0;
    uint16_t m_wLink3 = 0;
    uint16_t m_wLink4 = 0;
    uint16_t m_wIdleCount = 0;
    uint16_t m_wIdleLimit = 0;
};
