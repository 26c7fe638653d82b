#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "Units/Settler/HunterRole.h"
#include "Units/Settler/SettlerTrace.h"
#include "WorldCore/UnitTypes.h"

namespace
{
constexpr int MEAT = 24;
constexpr uint32_t ALIVE = 0x1000000;
constexpr uint8_t WORK_ON_ENTITY = 28;

class HunterRoleTest : public RoleFixture
{
protected:
    // Player 1's land reaches x = 31 here, so that a chase has room.
    std::vector<std::string> MapRows() const override
    {
        const std::string own = std::string(32, '1') + std::string(32, '.');
        return std::vector<std::string>(8, own);
    }

    // A hunter checked in at (3, 3), next to its building's door; the meat
    // pile at (5, 5). A hunt's first step takes it to (4, 3).
    CSettler* Employ()
    {
        CSettler* s = Create(3, 3, 1, SETTLER_HUNTER);
        m_pHome = Probe(EntityKind::BUILDING, 2, 2);
        m_pPile = Probe(EntityKind::PILE, 5, 5, MEAT);
        m_Sites.m_iDoor = Pos(2, 3);
        m_Sites.m_aiPileForGood[MEAT] = m_pPile->GetId();
        s->GetRole()->SetHomeBuilding(m_pHome->GetId());
        s->HandleEvent(CEntityEvent(1, 0, m_pHome->GetId()));
        EXPECT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, Arrived(s)); }), 0);
        m_Sites.m_Log.clear();
        return s;
    }
    std::string Arrived(const CSettler* s) const { return "arrived " + std::to_string(m_pHome->GetId()) + " " + std::to_string(s->GetId()); }
    CProbeEntity* Animal(int x, int y)
    {
        CProbeEntity* animal = Probe(EntityKind::ANIMAL, x, y, MEAT);
        animal->SetStateFlags(ALIVE);
        return animal;
    }
    void Hunt(CSettler* s, const IEntity* animal)
    {
        s->PostEvent(CEntityEvent(5, 0, 0, animal->GetId(), animal->GetPosition()));
        s->ScheduleUpdate(1);
    }
    // The arrow's launch cell, the first one recorded.
    bool ArrowFrom(int& x, int& y, int& delay) const
    {
        for (const std::string& line : m_Stock.m_Log)
        {
            int type = 0, tx = 0, ty = 0;
            if (std::sscanf(line.c_str(), "arrow %d %d %d %d %d %d", &type, &x, &y, &tx, &ty, &delay) == 6)
                return true;
        }
        return false;
    }

    CProbeEntity* m_pHome = nullptr;
    CProbeEntity* m_pPile = nullptr;
};

TEST_F(HunterRoleTest, ChasesShootsAndBringsTheMeatHome)
{
    CSettler* s = Employ();
    CProbeEntity* deer = Animal(15, 3);  // hex distance 11 after the first step
    Hunt(s, deer);
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK_ON_ENTITY; }), 0);
    // Shot at the first look at the animal, at hex distance 11.
    EXPECT_EQ(m_Stock.m_Log.front(), "arrow 0 4 3 15 3 7");  // the shot's countdown 10 less the arrow's lead  // the shot's countdown 10 less the arrow's lead
    EXPECT_EQ(s->m_byDirection, GetDirection(11, 0));
    EXPECT_EQ(s->GetPosition(), Pos(4, 3));
    // The hit kills; the body is walked to and the meat taken.
    ASSERT_GE(TicksUntil([&] { return Has(m_Unlinks, "work " + std::to_string(deer->GetId()) + " 1"); }), 0);
    EXPECT_EQ(m_Unlinks.front(), "damage " + std::to_string(deer->GetId()) + " 1");
    auto& role = *dynamic_cast<CHunterRole*>(s->GetRole());
    EXPECT_EQ(role.GetCarriedGood(), MEAT);
    EXPECT_EQ(role.GetTargetEntity(), 0);
    EXPECT_FALSE(deer->HasStateFlags(EntityFlag::VISIBLE));
    ASSERT_GE(TicksUntil([&] { return Has(m_Stock.m_Log, "add " + std::to_string(m_pPile->GetId()) + " 1"); }), 0);
    EXPECT_EQ(role.GetCarriedGood(), 0);
    ASSERT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, Arrived(s)); }), 0);
    EXPECT_LE(GetHexDistance(s->GetX() - 2, s->GetY() - 3), 1);  // next to the door
    EXPECT_TRUE(std::none_of(m_Piles.m_Log.begin(), m_Piles.m_Log.end(), [](const std::string& l) { return l.rfind("drop", 0) == 0; }));
}

TEST_F(HunterRoleTest, AtDistanceTwelveTheChaseGoesOnUntilEleven)
{
    CSettler* s = Employ();
    CProbeEntity* deer = Animal(16, 3);  // 12 from (4, 3), where the first look is taken
    Hunt(s, deer);
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK_ON_ENTITY; }), 0);
    int x = 0, y = 0, delay = 0;
    ASSERT_TRUE(ArrowFrom(x, y, delay));
    EXPECT_EQ(Pos(x, y), Pos(5, 3));
    EXPECT_EQ(GetHexDistance(16 - x, 3 - y), 11);
}

TEST_F(HunterRoleTest, AMissOrAnAnimalLeavingTheSectorSendsTheHunterHome)
{
    CSettler* s = Employ();
    CProbeEntity* deer = Animal(13, 3);
    deer->m_bSurvives = true;
    Hunt(s, deer);
    const std::string missed = "HunterRole: Hunter " + std::to_string(s->GetId()) + " missed animal " + std::to_string(deer->GetId()) + ". Going home!";
    ASSERT_GE(TicksUntil([&] { return GetSettlerTraceLog().m_szLast == missed; }), 0);
    EXPECT_EQ(s->m_iJobValue, CHunterRole::LIST_GO_HOME);
    EXPECT_EQ(m_Unlinks, std::vector<std::string>{"damage " + std::to_string(deer->GetId()) + " 1"});
    EXPECT_EQ(s->GetRole()->GetTargetEntity(), 0);
    ASSERT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, Arrived(s)); }), 0);

    CProbeEntity* boar = Animal(13, 5);
    boar->SetPosition(Pos(40, 5));  // far out, on land of no sector of ours
    m_Stock.m_Log.clear();
    s->PostEvent(CEntityEvent(5, 0, 0, boar->GetId(), Pos(13, 5)));
    s->ScheduleUpdate(1);
    const std::string out = "HunterRole: Animal went out of our economy sector. Going home!";
    ASSERT_GE(TicksUntil([&] { return GetSettlerTraceLog().m_szLast == out; }), 0);
    EXPECT_EQ(s->m_iJobValue, CHunterRole::LIST_GO_HOME);
    EXPECT_TRUE(m_Stock.m_Log.empty());
}

TEST_F(HunterRoleTest, ReleasedWithTheMeatDropsOnePileAfterDeliveringNone)
{
    CSettler* s = Employ();
    CProbeEntity* deer = Animal(15, 3);
    Hunt(s, deer);
    auto* role = dynamic_cast<CHunterRole*>(s->GetRole());
    ASSERT_GE(TicksUntil([&] { return role->GetCarriedGood() == MEAT; }), 0);
    s->HandleEvent(CEntityEvent(9));
    EXPECT_EQ(m_Piles.m_Log, std::vector<std::string>{"drop " + std::to_string(s->GetX()) + " " + std::to_string(s->GetY()) + " 24 1"});
    EXPECT_TRUE(s->HasStateFlags(EntityFlag::VISIBLE));
    s->HandleEvent(CEntityEvent(9));
    EXPECT_EQ(m_Piles.m_Log.size(), 1u);
}

TEST_F(HunterRoleTest, TracesNameNoOneAndTheStoredFormHasOneVersion)
{
    CSettler* s = Employ();
    CProbeEntity* deer = Animal(15, 7);
    Hunt(s, deer);
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == TaskCode::GO; }), 0);
    deer->SetStateFlags(EntityFlag::KILLED);  // gone from the world
    ASSERT_GE(TicksUntil([&] { return s->m_iJobValue == CHunterRole::LIST_GO_HOME; }), 0);
    EXPECT_EQ(std::string(GetSettlerTraceLog().m_szLast), "HunterRole: the chased animal " + std::to_string(deer->GetId()) + " is gone");

    std::ostringstream out;
    s->GetRole()->Store(out);
    std::ostringstream base;
    s->GetRole()->ISettlerRole::Store(base);
    EXPECT_EQ(out.str().substr(base.str().size()), " 1  0 ");
    std::istringstream good(out.str());
    EXPECT_EQ(CSettlerMgr::LoadRole(good, RoleKind::HUNTER)->GetRoleType(), RoleKind::HUNTER);
    std::istringstream bad(base.str() + " 2  0 ");
    EXPECT_THROW(CSettlerMgr::LoadRole(bad, RoleKind::HUNTER), CKZInvalidMapException);
}
}  // namespace
