/*
 * Checks which kills reach the statistics hooks and under which player. The hooks write text lines
 * into a list, and each table row kills a fresh probe and compares the whole list with the
 * expected lines. The fixture supplies the manager and clears the hooks afterwards.
 */
#include "EntityTestFixture.h"

#include <string>
#include <vector>

namespace
{
using KillStatisticsTest = EntityTestFixture;

// The hooks are lambdas without captures, so they reach the test's local list through this
// pointer. It must be set before the first kill.
std::vector<std::string>* g_pReports = nullptr;

void Report(const char* what, int player, int type)
{
    g_pReports->push_back(std::string(what) + " " + std::to_string(player) + " " + std::to_string(type));
}

// Settlers of types up to 60 are counted, killed by the attacker and lost by
// the owner; higher types are not. Vehicles and ships count whatever their
// type; nothing counts without an attacker.
TEST_F(KillStatisticsTest, SettlerTypesUpToSixtyAndAllVehiclesAreCounted)
{
    std::vector<std::string> reports;
    g_pReports = &reports;
    g_EntityServices.m_pAddSettlerKill = [](int player, int type) { Report("settler kill", player, type); };
    g_EntityServices.m_pAddSettlerLoss = [](int player, int type) { Report("settler loss", player, type); };
    g_EntityServices.m_pAddVehicleKill = [](int player, int type) { Report("vehicle kill", player, type); };
    g_EntityServices.m_pAddVehicleLoss = [](int player, int type) { Report("vehicle loss", player, type); };
    struct SCase
    {
        uint8_t kind;
        uint8_t type;
        int attacker;
        std::vector<std::string> expected;
    };
    // The lists are compared in order, so the kill line must come before the loss line. Settler
    // type 60 with attacker 3 expects "settler kill 3 60" and then "settler loss 2 60"; type 61
    // expects an empty list.
    const SCase cases[] = {
        {EntityKind::SETTLER, 1, 3, {"settler kill 3 1", "settler loss 2 1"}},
        {EntityKind::SETTLER, 59, 3, {"settler kill 3 59", "settler loss 2 59"}},
        {EntityKind::SETTLER, 60, 3, {"settler kill 3 60", "settler loss 2 60"}},
        {EntityKind::SETTLER, 61, 3, {}},
        {EntityKind::SETTLER, 62, 3, {}},
        {EntityKind::SETTLER, 60, 0, {}},
        {EntityKind::VEHICLE, 61, 4, {"vehicle kill 4 61", "vehicle loss 2 61"}},
        {EntityKind::SHIP, 200, 4, {"vehicle kill 4 200", "vehicle loss 2 200"}},
        {EntityKind::ANIMAL, 5, 3, {}},
    };
    for (const SCase& c : cases)
    {
        // Without this, lines from the previous row would count against the current one.
        reports.clear();
        CProbeEntity* e = NewProbe();
        e->SetKind(c.kind);
        e->SetType(c.type);
        // Player 2 owns every victim, which is why each loss line names 2 whatever the attacker.
        e->SetPlayerAndRace(2, 0);
        m_pMgr->KillEntity(e->GetId(), c.attacker);
        EXPECT_EQ(reports, c.expected) << "kind " << int(c.kind) << " type " << int(c.type) << " attacker "
                                       << c.attacker;
    }
    // The list is a local of this test, so the pointer must not outlive it.
    g_pReports = nullptr;
}
}  // namespace
