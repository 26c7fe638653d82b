#include "Units/Settler/tests/RoleFixture.h"

#include <memory>
#include <sstream>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "Units/Settler/HunterRole.h"
#include "Units/Settler/SettlerTrace.h"
#include "WorldObjects/Effects/Effects.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "WorldCore/UnitTypes.h"

namespace
{
constexpr int MEAT = 24;
constexpr uint32_t ALIVE = 0x1000000;
constexpr uint8_t WORK_ON_ENTITY = 28;
constexpr int ARROW = 0;          // the hunters' projectile type
constexpr uint8_t FREE_RECORD = 1;  // an effect record's draw kind while unused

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
        m_pPile = NewPile(5, 5, MEAT, 0);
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
    // The arrows fly in the effects of the fixture's 64-cell map, on the
    // screen points of the headless graphics library. Without a game clock
    // the effects count from tick 0: an arrow's start tick is its delay.
    void SetUp() override
    {
        m_Lumenforge.SetMapSize(64, 64);
        g_pLumenforge = &m_Lumenforge;
        RoleFixture::SetUp();
        CEffects::CreateEffects(64, 64);
    }
    void TearDown() override
    {
        RoleFixture::TearDown();
        g_pLumenforge = nullptr;
    }
    // The arrows shot: the effects' records in use.
    static std::vector<SEffectRecord> Arrows()
    {
        std::vector<SEffectRecord> arrows;
        const CEffects& effects = *CEffects::GetEffects();
        for (int record = CEffects::FIRST_RECORD; record < CEffects::RECORDS; ++record)
            if (effects.GetRecord(record).m_byDrawKind != FREE_RECORD)
                arrows.push_back(effects.GetRecord(record));
        return arrows;
    }
    // The arrow's flight is the hunters' projectile from its cell to (x, y):
    // the one a separate pool makes between them.
    bool FliesTo(const SEffectRecord& arrow, int x, int y)
    {
        bool same = false;
        {
            const auto reference = std::make_unique<CEffects>(64, 64);
            reference->CreateProjectile(ARROW, arrow.m_iX, arrow.m_iY, x, y, int(arrow.m_uStartTick), 0.0f, 0.0f);
            const SEffectRecord& r = reference->GetRecord(CEffects::FIRST_RECORD);
            same = r.m_byDrawKind != FREE_RECORD && r.m_byEffectId == arrow.m_byEffectId &&
                   r.m_iLifetime == arrow.m_iLifetime && r.m_fStepX == arrow.m_fStepX && r.m_fStepY == arrow.m_fStepY &&
                   r.m_byVariant == arrow.m_byVariant;
        }
        // The pool just made took the graphics library's effects pointer.
        m_Lumenforge.SetEffectSystemInterfacePtr(CEffects::GetEffects());
        return same;
    }

    CProbeEntity* m_pHome = nullptr;
    CPile* m_pPile = nullptr;
    CHeadlessLumenforge m_Lumenforge;
};

TEST_F(HunterRoleTest, ChasesShootsAndBringsTheMeatHome)
{
    CSettler* s = Employ();
    CProbeEntity* deer = Animal(15, 3);  // hex distance 11 after the first step
    Hunt(s, deer);
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK_ON_ENTITY; }), 0);
    // Shot at the first look at the animal, at hex distance 11.
    const std::vector<SEffectRecord> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(Pos(arrows[0].m_iX, arrows[0].m_iY), Pos(4, 3));
    EXPECT_EQ(arrows[0].m_uStartTick, 7u);  // the shot's countdown 10 less the arrow's lead
    EXPECT_TRUE(FliesTo(arrows[0], 15, 3));
    EXPECT_EQ(s->m_byDirection, GetDirection(11, 0));
    EXPECT_EQ(s->GetPosition(), Pos(4, 3));
    // The hit kills; the body is walked to and the meat taken.
    ASSERT_GE(TicksUntil([&] { return Has(m_Unlinks, "work " + std::to_string(deer->GetId()) + " 1"); }), 0);
    EXPECT_EQ(m_Unlinks.front(), "damage " + std::to_string(deer->GetId()) + " 1");
    auto& role = *dynamic_cast<CHunterRole*>(s->GetRole());
    EXPECT_EQ(role.GetCarriedGood(), MEAT);
    EXPECT_EQ(role.GetTargetEntity(), 0);
    EXPECT_FALSE(deer->HasStateFlags(EntityFlag::VISIBLE));
    ASSERT_GE(TicksUntil([&] { return m_pPile->GetAmount() == 1; }), 0);
    EXPECT_EQ(role.GetCarriedGood(), 0);
    ASSERT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, Arrived(s)); }), 0);
    EXPECT_LE(GetHexDistance(s->GetX() - 2, s->GetY() - 3), 1);  // next to the door
    EXPECT_EQ(Lying(MEAT), 1);  // nothing dropped
}

TEST_F(HunterRoleTest, AtDistanceTwelveTheChaseGoesOnUntilEleven)
{
    CSettler* s = Employ();
    CProbeEntity* deer = Animal(16, 3);  // 12 from (4, 3), where the first look is taken
    Hunt(s, deer);
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK_ON_ENTITY; }), 0);
    const std::vector<SEffectRecord> arrows = Arrows();
    ASSERT_FALSE(arrows.empty());
    EXPECT_EQ(Pos(arrows[0].m_iX, arrows[0].m_iY), Pos(5, 3));
    EXPECT_EQ(GetHexDistance(16 - arrows[0].m_iX, 3 - arrows[0].m_iY), 11);
    EXPECT_TRUE(FliesTo(arrows[0], 16, 3));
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
    const size_t shot = Arrows().size();
    s->PostEvent(CEntityEvent(5, 0, 0, boar->GetId(), Pos(13, 5)));
    s->ScheduleUpdate(1);
    const std::string out = "HunterRole: Animal went out of our economy sector. Going home!";
    ASSERT_GE(TicksUntil([&] { return GetSettlerTraceLog().m_szLast == out; }), 0);
    EXPECT_EQ(s->m_iJobValue, CHunterRole::LIST_GO_HOME);
    EXPECT_EQ(Arrows().size(), shot);
}

TEST_F(HunterRoleTest, ReleasedWithTheMeatDropsOnePileAfterDeliveringNone)
{
    CSettler* s = Employ();
    CProbeEntity* deer = Animal(15, 3);
    Hunt(s, deer);
    auto* role = dynamic_cast<CHunterRole*>(s->GetRole());
    ASSERT_GE(TicksUntil([&] { return role->GetCarriedGood() == MEAT; }), 0);
    s->HandleEvent(CEntityEvent(9));
    EXPECT_EQ(DroppedAround(s->GetX(), s->GetY(), MEAT), 1);
    EXPECT_EQ(m_pPile->GetAmount(), 0);
    EXPECT_TRUE(s->HasStateFlags(EntityFlag::VISIBLE));
    s->HandleEvent(CEntityEvent(9));
    EXPECT_EQ(Lying(MEAT), 1);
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
