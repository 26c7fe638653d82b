// The lookout tower's alarm and the dialogs of the buildings without work
// of their own (lookout tower, eye-catcher, residence).

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "BaseLib/PersistStream.h"
#include "Units/Building/EyeCatcherRole.h"
#include "Units/Building/LookoutTowerRole.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/BuildingInfoEx.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/tests/PassOnMessages.h"

namespace
{
constexpr int LOOKOUT_TOWER = 45;
constexpr int EYECATCHER = 64;
constexpr int RESIDENCE_SMALL = 40;
constexpr int SWORDSMAN = 29;
constexpr int BOWMAN = 32;
constexpr int CARRIER = 1;
constexpr int BELL_SLOT = 1;

class LookoutTowerTest : public BuildingTestFixture
{
protected:
    void SetUp() override
    {
        BuildingTestFixture::SetUp();
        m_PreviousAlliances = PlayerAllianceTables;
        const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliance);
        m_iTower = GetBuildingMgr().AddBuilding(TX, TY, 1, LOOKOUT_TOWER, false);
        ASSERT_NE(m_iTower, 0);
    }

    void TearDown() override
    {
        PlayerAllianceTables = m_PreviousAlliances;
        BuildingTestFixture::TearDown();
    }

    CBuilding& Tower() { return *GetBuilding(m_iTower); }
    CLookoutTowerRole& Role() { return dynamic_cast<CLookoutTowerRole&>(*Tower().GetRole()); }
    int Rings() const { return int(m_Game.m_Warnings.size()); }
    // One watch of the manned tower.
    void Watch()
    {
        Role().LogicUpdate(Tower());
    }
    int Place(int x, int y, int player, int type) { return m_Settlers.Mgr().CreateSettler(x, y, player, type, 0); }
    void Move(int id, int x, int y)
    {
        IEntity& settler = *g_pMapObjectMgr->GetEntity(id);
        settler.RemoveFromMap();
        settler.PlaceOnMap(int32_t(uint32_t(x) | uint32_t(y) << 16));
    }
    bool Bell() { return Role().GetSlot(BELL_SLOT).m_bActive; }

    static constexpr int TX = CX + 10;
    static constexpr int TY = CY;
    CBundledSettlers m_Settlers;
    int m_iTower = 0;
    SPlayerAllianceTables m_PreviousAlliances;
};
}  // namespace

// An enemy soldier that stays near gives one alarm; after one watch
// without it a new arrival gives a new one. Civilians of the enemy, own
// soldiers and soldiers beyond 32 cells give none.
TEST_F(LookoutTowerTest, OneAlarmPerArrivalOfAnEnemySoldier)
{
    Role().OnWorkerArrived(Tower(), 0);
    ASSERT_TRUE(Role().IsWorkerPresent());
    Place(TX + 3, TY, 1, SWORDSMAN);          // own
    Place(TX + 4, TY, 2, CARRIER);            // an enemy, but no soldier
    const int far = Place(TX + 33, TY, 2, BOWMAN);  // one cell too far
    Watch();
    EXPECT_EQ(Rings(), 0);
    EXPECT_FALSE(Bell());

    Move(far, TX + 32, TY);
    Watch();
    EXPECT_EQ(m_Game.m_Warnings, std::vector<int>{CLookoutTowerRole::TEXT_ENEMY_NEAR});
    EXPECT_TRUE(Bell()) << "the bell rings";
    EXPECT_TRUE(Role().IsAlarmed());
    Watch();
    Watch();
    EXPECT_EQ(Rings(), 1) << "still the same arrival";

    Move(far, TX + 40, TY);
    Watch();
    EXPECT_FALSE(Role().IsAlarmed());
    Move(far, TX + 20, TY + 5);
    Watch();
    EXPECT_EQ(Rings(), 2);

    // Another machine's tower rings its bell but warns nobody here.
    LocalPlayer = 2;
    Move(far, TX + 40, TY);
    Watch();
    Move(far, TX + 20, TY);
    Watch();
    EXPECT_TRUE(Role().IsAlarmed());
    EXPECT_EQ(Rings(), 2);
}

// Without a worker the tower watches nothing; once its worker is in it
// rests the building type's delay and then watches every 31 ticks.
TEST_F(LookoutTowerTest, ATowerWithoutWorkerGivesNoAlarm)
{
    Place(TX + 2, TY, 2, SWORDSMAN);
    // The bundled tower names no worker: the sector is asked for nobody,
    // so that no carrier is turned into settler type 0.
    ASSERT_EQ(Tower().GetInfo().m_byInhabitant, 0);
    CPromisingSector sector;
    sector.m_iPromised = 5;
    {
        TScopedService<IEcoSectorService> slot(&sector);
        for (int i = 0; i < 5; ++i)
            Watch();
    }
    EXPECT_TRUE(sector.m_Requested.empty());
    EXPECT_EQ(Rings(), 0);
    EXPECT_FALSE(Role().IsAlarmed());
    EXPECT_EQ(Role().GetState(), IWorkerBuildingRole::WAIT_FOR_WORKER);

    std::ostringstream stored;
    Role().OnWorkerArrived(Tower(), 0);
    Watch();
    EXPECT_EQ(Rings(), 1);
    Role().Store(stored);
    std::istringstream in(stored.str());
    ReadUInt32(in);
    const CLookoutTowerRole loaded(in);
    EXPECT_TRUE(loaded.IsAlarmed());
    EXPECT_TRUE(loaded.IsWorkerPresent());
    // The alarm flag is 0 or 1.
    std::string text = stored.str();
    const size_t alarm = text.find_last_not_of(' ');
    text[alarm] = '2';
    std::istringstream bad(text);
    ReadUInt32(bad);
    EXPECT_THROW(CLookoutTowerRole{bad}, CKZInvalidMapException);
}

namespace
{
// The dialogs' side: every record sent, as it was when it was sent.
class CRecordedDialogs final : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange& record) override
    {
        const auto* info = dynamic_cast<const CBuildingInfoEx*>(&record);
        ASSERT_NE(info, nullptr);
        m_Sent.push_back({int(event), record.m_iKind, info->m_byBuildingType, info->m_byPeople, info->m_byOccupied,
                          info->m_byStopButton, info->m_byWorking, info->m_byWorkAreaButton, info->m_bySlider,
                          info->m_bySites, info->m_byFinished, info->m_byWorkerType});
    }
    std::vector<std::vector<int>> m_Sent;
};
}  // namespace

// The buildings without work of their own show the header alone: the
// tower its worker while it is in, the eye-catcher and the residence
// their work flag and no slider; each with the owner's counts, 602 to
// open and 604 to refresh.
TEST_F(LookoutTowerTest, TheHeaderOnlyDialogs)
{
    CRecordedDialogs dialogs;
    TScopedService<IGameMessages> slot(&dialogs);
    const int eye = GetBuildingMgr().AddBuilding(CX - 10, CY, 1, EYECATCHER, false);
    const int residence = GetBuildingMgr().AddBuilding(CX - 10, CY + 10, 1, RESIDENCE_SMALL, false);
    GetBuildingMgr().AddBuilding(CX, CY + 20, 1, EYECATCHER, true);
    GetBuildingMgr().AddBuilding(CX + 10, CY + 20, 1, EYECATCHER, false);
    Role().FillDialogInfo(Tower(), false);
    Role().OnWorkerArrived(Tower(), 0);
    Role().FillDialogInfo(Tower(), true);
    GetBuilding(eye)->GetRole()->FillDialogInfo(*GetBuilding(eye), false);
    GetBuilding(residence)->GetRole()->FillDialogInfo(*GetBuilding(residence), true);
    const int worker = Tower().GetInfo().m_byInhabitant;
    // event, kind, type, people, occupied, stop, working, work area, slider, sites, finished, worker
    EXPECT_EQ(dialogs.m_Sent, (std::vector<std::vector<int>>{
                                  {602, 0, LOOKOUT_TOWER, 0, 0, 0, 0, 0, 0, 0, 1, 0},
                                  {604, 0, LOOKOUT_TOWER, 0, 1, 0, 0, 0, 0, 0, 1, worker},
                                  {602, 0, EYECATCHER, 0, 0, 0, 1, 0, 255, 1, 2, 0},
                                  {604, 0, RESIDENCE_SMALL, 0, 0, 0, 1, 0, 255, 0, 1, 0},
                              }));
    EXPECT_EQ(GetBuilding(eye)->GetRole()->GetRoleKind(), CEyeCatcherRole::KIND);
}
