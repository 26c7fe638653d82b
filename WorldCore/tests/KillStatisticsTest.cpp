#include "EntityTestFixture.h"

#include <string>
#include <vector>

namespace
{
using KillStatisticsTest = EntityTestFixture;

// "settler kill 3 1": what the statistics were told, in order.
std::vector<std::string> Reports(const CRecordingEntityServices& services)
{
    std::vector<std::string> reports;
    for (const CRecordingEntityServices::SCount& c : services.m_Counts)
        reports.push_back(std::string(c.m_cWhat == 'S' ? "settler" : "vehicle") + (c.m_cKind == 'K' ? " kill " : " loss ") +
                          std::to_string(c.m_iPlayer) + " " + std::to_string(c.m_iType));
    return reports;
}

// Settlers of types up to 60 are counted, killed by the attacker and lost by
// the owner; higher types are not. Vehicles and ships count whatever their
// type; nothing counts without an attacker.
TEST_F(KillStatisticsTest, SettlerTypesUpToSixtyAndAllVehiclesAreCounted)
{
    struct SCase
    {
        uint8_t kind;
        uint8_t type;
        int attacker;
        std::vector<std::string> expected;
    };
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
        CRecordingEntityServices services;
        CProbeEntity* e = NewProbe();
        e->SetKind(c.kind);
        e->SetType(c.type);
        e->SetPlayerAndRace(2, 0);
        m_pMgr->KillEntity(e->GetId(), c.attacker);
        EXPECT_EQ(Reports(services), c.expected) << "kind " << int(c.kind) << " type " << int(c.type) << " attacker "
                                       << c.attacker;
    }
}
}  // namespace
