#pragma once
// The role of a finished guard tower or other garrison building: soldiers
// live on the building's places (the top places for bowmen, the others for
// swordsmen), the player says how many of each it wants, and the role
// calls free soldiers, places those who arrive, sends the surplus out,
// keeps a guard in the door, heals the building and shows its damage as
// smoke. The first soldier into an empty building occupies it; an enemy
// soldier takes it over, and the land around it with it.

#include <cstdint>
#include <vector>

#include "Units/Building/BuildingRole.h"

class CMilitaryBuildingInfo;
class CSettler;

// One smoke plume of the building's damage: the effect and its offsets.
struct SSmokePlume
{
    int16_t m_sEffect = 0;
    int16_t m_sOffsetX = 0;
    int16_t m_sOffsetY = 0;
};

class CMilitaryBuildingRole : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CMilitaryBuildingRole";
    static constexpr uint32_t OWN_VERSION = 3;
    static constexpr uint32_t OLDEST_VERSION = 1;
    static uint32_t s_uClassID;

    static constexpr int LOW_CATEGORY = 2;
    static constexpr int TOP_CATEGORY = 3;
    static constexpr int THREAT_RADIUS = 10;
    static constexpr uint32_t THREAT_CATEGORIES = 0x3C;  // soldier categories 2..5
    static constexpr int UPDATE_TICKS = 15;
    static constexpr int FIRST_UPDATE_TICKS = 16;
    static constexpr int CAPTURE_RING = 3;
    static constexpr int DARK_TRIBE_DAMAGE = 10000;
    static constexpr int SMOKE_STAGES = 5;
    static constexpr int SMOKE_EFFECT = 79;
    static constexpr uint32_t HEAL_CHANCE = 0x547A;  // of 65536
    static constexpr int TEXT_UNDER_THREAT = 1888;
    static constexpr int TEXT_NO_SOLDIERS = 1798;
    static constexpr int TEXT_CAPTURED = 1799;
    static constexpr int RECORD_OCCUPIED = 701;
    static constexpr int RECORD_CAPTURED = 703;
    static constexpr int AI_OCCUPIED = 10;
    static constexpr int AI_CAPTURED = 3;
    static constexpr int AI_SOLDIER_LEFT = 21;

    CMilitaryBuildingRole() = default;
    explicit CMilitaryBuildingRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;

    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override;
    void OnRemove(CBuilding& building) override;
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void OnWorkerLost(int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding& building, const CEntityEvent& event) override;
    void ReleaseWorker(CBuilding& building) override;
    int AdjustDamage(int attack) override;
    int GetRoleKind() const override;
    void OnDestroyed(CBuilding& building) override;
    void OnInhabitantRemoved(CBuilding& building, int settlerId) override;
    bool CanReserveSoldierPlace(int category, bool testOnly) override;
    void CheckLoaded(const CBuilding& building) const override;
    // Every place names a living tower soldier of the building's player
    // whose home is this building.
    void CheckLoadedSettlers(const CBuilding& building) override;

    // An enemy soldier within 10 cells of the building.
    static bool IsUnderThreat(const CBuilding& building);
    // Every called soldier is told to stay away.
    void CancelCalledSoldiers(CBuilding& building);
    // The dialog's record as the building stands (reads only).
    void FillMilitaryInfo(const CBuilding& building, CMilitaryBuildingInfo& record) const;
    // The plumes of the building's smoke stage, in drawing order.
    std::vector<SSmokePlume> GetSmokePlumes(const CBuilding& building) const;

    int GetTopPresent() const { return m_byTopPresent; }
    int GetLowPresent() const { return m_byLowPresent; }
    int GetTopComing() const { return m_byTopComing; }
    int GetLowComing() const { return m_byLowComing; }
    int GetTopWanted() const { return m_byTopWanted; }
    int GetLowWanted() const { return m_byLowWanted; }
    int GetDoorGuard() const { return m_wDoorGuard; }
    int GetDefender() const { return m_wDefender; }
    int GetSmokeStage() const { return m_nSmokeStage; }
    bool IsSmoking() const { return m_bSmoking; }
    int GetSmokeFrames() const { return m_nSmokeFrames; }
    const std::vector<uint16_t>& GetPlaces() const { return m_vPlaces; }

protected:
    void InitMilitary(CBuilding& building);

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    bool IsTopPlace(int place) const;
    int CountPlaces(bool top) const;
    bool IsEmpty() const;
    void UpdateSmokeStage(int health);
    void SendOutSurplus(CBuilding& building);
    void CallSoldiers(CBuilding& building);
    bool CallSoldier(CBuilding& building, int category);
    void SoldierLeaves(CBuilding& building, int place);
    void ResortTopPlaces();
    void CompactLowPlaces();
    void PlaceSoldier(int soldierId, int place, int direction, bool hidden);
    void TakeInSoldier(CBuilding& building, CSettler& soldier);
    bool Occupy(CBuilding& building, CSettler& soldier);
    void ChooseDefender(CBuilding& building);
    void SendEnemyToCapture(CBuilding& building);
    void TakeBackDefender(CBuilding& building, bool newGuard);
    void CreateDoorGuard(CBuilding& building, bool hidden);
    void RemoveDoorGuard();
    void ShowDoorGuard();
    void SetGuardAnimation(bool on);
    int FindPlaceOf(int settlerId) const;
    int FindFreePlace(bool top) const;
    void WarnLocal(const CBuilding& building, int text) const;

    uint8_t m_byTopPresent = 0;
    uint8_t m_byLowPresent = 0;
    uint8_t m_byTopComing = 0;
    uint8_t m_byLowComing = 0;
    uint8_t m_byTopWanted = 0;
    uint8_t m_byLowWanted = 0;
    uint16_t m_wDoorGuard = 0;
    uint16_t m_wDefender = 0;
    uint32_t m_uReserved = 0;
    int32_t m_nSmokeStage = 0;
    bool m_bSmoking = false;
    int32_t m_nSmokeFrames = 0;
    std::vector<uint16_t> m_vExtraIds;
    std::vector<uint16_t> m_vPlaces;
};
