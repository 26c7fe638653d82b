/*
 * Gives tests of working roles a world whose outer services are recorders. The constructor hooks
 * the site and cargo recorders into holders of the base fixture, and a scoped slot installs the
 * statistics one. A test sets public fields to choose the answers, runs ticks, then reads counters
 * or text logs. A log line is a verb and its numbers with single blanks between, matched as a
 * whole. Probe entities write to one log shared through the fixture.
 */
#pragma once
// The settler world of SettlerFixture with what the working roles reach
// above the settler layer recorded: building sites with their digger table,
// sector orders, vehicles and statistics; and probe entities standing in
// for buildings, vehicles and the piles whose goods a test does not count.

#include <map>
#include <tuple>

#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/tests/SettlerFixture.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/IVehicleService.h"

// A pile, building or vehicle as the roles see it: kind, position, good,
// state flags; unlinks are logged.
class CProbeEntity final : public IEntity
{
public:
    // The log is kept by reference and must outlive the probe. Kind and position are base class
    // fields, so they are set in the body.
    CProbeEntity(int id, uint8_t kind, int x, int y, int good, std::vector<std::string>& log)
        : IEntity(id), m_iGood(good), m_Log(log)
    {
        m_byKind = kind;
        m_iPosition = int32_t(PackMapPos(x, y));
    }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_Draw; }
    int GetGoodType() const override { return m_iGood; }
    void UnlinkEntity(int id) override { m_Log.push_back("unlink " + std::to_string(GetId()) + " " + std::to_string(id)); }
    // An animal hit by an arrow dies (state bits 24 and 25 clear) unless it
    // is set to survive.
    void Damage(int amount) override
    {
        // Logged before the survival check, so a hit shows up in the log whether or not the animal
        // dies.
        m_Log.push_back("damage " + std::to_string(GetId()) + " " + std::to_string(amount));
        if (!m_bSurvives)
            ClearStateFlags(0x3000000);
    }
    void ApplyWork(int amount) override { m_Log.push_back("work " + std::to_string(GetId()) + " " + std::to_string(amount)); }
    bool m_bSurvives = false;
    int m_iGood;

private:
    std::vector<std::string>& m_Log;
    SGfxObjectInfo m_Draw;
};

class CRecordingSites final : public CNullBuildingWorkService
{
public:
    // One zeroed byte for each of 9 players, 30 slots and 1025 entries, 276750 in all. The index
    // is (slot + 30 * player) * 1025 + entry.
    CRecordingSites() : m_Table(size_t(9 * 30 * 1025)) {}
    int GetBuildingRoleKind(int) override { return m_iRoleKind; }
    int32_t GetDoorPosition(int) override { return m_iDoor; }
    // The outputs are written even when the answer is false. A centre of 0, the default, means the
    // building has no work area.
    bool GetWorkArea(int, int32_t& centre, int& radius, int& workerType) override
    {
        centre = m_iWorkCentre;
        radius = m_iWorkRadius;
        workerType = m_iWorkerType;
        return m_iWorkCentre != 0;
    }
    // The mask keeps the index inside the 64 entries, so good 64 would read entry 0. An entry of 0
    // means no pile.
    int GetPileForGood(int, int good) override { return m_aiPileForGood[good & 63]; }
    int GetCurrentProduct(int) override { return m_iProduct; }
    bool OnWorkerArrived(int building, int settler) override
    {
        Log("arrived", building, settler);
        return true;
    }
    // Asking uses the material up: with m_iMaterial at 2 the answers are true, true, then false.
    // The counter goes on falling below zero, so a test that supplies more must assign it, not add
    // to it.
    bool HasBuildingMaterial(int) override { return m_iMaterial-- > 0; }
    void AddBuildProgress(int site, int units) override
    {
        // Progress is both logged and summed, so a test can check single steps or just the total.
        Log("progress", site, units);
        m_iProgress += units;
    }
    void RemoveWorker(int site, int settler) override { Log("remove", site, settler); }
    // A negative x means there is no place to build from. That is the default, so a test must set
    // m_iBuilderX before a builder finds work.
    bool GetNextBuilderPos(int, int& x, int& y, int& direction) override
    {
        x = m_iBuilderX;
        y = m_iBuilderY;
        direction = m_iBuilderDirection;
        return m_iBuilderX >= 0;
    }
    int GetDiggerSlot(int) override { return m_iSlot; }
    int GetDiggerCount(int) override { return m_iDiggers; }
    void OnDigStep(int) override { ++m_iHeightSteps; }
    void EndDigging(int site, int player) override { Log("end digging", site, player); }
    // Counts its reads, so a test can tell how often the role consults the table. Player 1, slot
    // 2, index 5 is byte (2 + 30) * 1025 + 5 = 32805.
    uint8_t GetDiggerTarget(int player, int slot, int index) override
    {
        ++m_iTableReads;
        EXPECT_TRUE(player >= 0 && player <= 8 && slot >= 0 && slot < 30 && index >= 0 && index < 1025)
            << player << " " << slot << " " << index;
        return m_Table[size_t((slot + 30 * player) * 1025 + index)];
    }
    void SetDiggerTarget(int player, int slot, int index, uint8_t height) override
    {
        m_Table[size_t((slot + 30 * player) * 1025 + index)] = height;
    }
    // The entry of cell (dx, dy) around the site of (player, slot).
    uint8_t& Entry(int player, int slot, int dx, int dy)
    {
        // Cells run by dx in strides of 32, each offset shifted by 15. The site's own cell is 15 *
        // 32 + 15 = 495, and offsets from -15 to 16 stay within 0 to 1023. The reference lets a
        // test set or read a height without raising m_iTableReads.
        return m_Table[size_t((slot + 30 * player) * 1025 + (dx + 15) * 32 + dy + 15)];
    }

    int m_aiPileForGood[64] = {};
    int m_iProduct = 0;
    int m_iRoleKind = SITE_ROLE;
    int32_t m_iDoor = 0;
    int32_t m_iWorkCentre = 0;
    int m_iWorkRadius = 0;
    int m_iWorkerType = 0;
    int m_iMaterial = 0;
    int m_iProgress = 0;
    int m_iBuilderX = -1;
    int m_iBuilderY = 0;
    int m_iBuilderDirection = 0;
    int m_iSlot = 0;
    int m_iDiggers = 1;
    int m_iHeightSteps = 0;
    int m_iTableReads = 0;
    std::vector<uint8_t> m_Table;
    std::vector<std::string> m_Log;

private:
    void Log(const char* what, int a, int b) { m_Log.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b)); }
};

class CRecordingCargo final : public CNullVehicleService
{
public:
    int32_t GetBoardingPosition(int, int, int) override { return m_iBoarding; }
    void AnnounceGood(int v, int good, int n) override { Log("announce", v, good, n); }
    void CancelAnnouncedGood(int v, int good, int n) override { Log("cancel", v, good, n); }
    void ReceiveLoad(int v, int good, int n) override { Log("load", v, good, n); }
    // Events with only two numbers get a 0 as the third, so that all lines of this log have one
    // shape, such as "passenger 7 12 0".
    void AddPassenger(int v, int id) override { Log("passenger", v, id, 0); }
    void OnPassengerArrived(int v, int id) override { Log("arrived", v, id, 0); }
    void AddConstructionGood(int v, int good) override { Log("construction", v, good, 0); }
    int32_t m_iBoarding = 0;
    std::vector<std::string> m_Log;

private:
    void Log(const char* what, int a, int b, int c)
    {
        m_Log.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
};

class CRecordingStatistics final : public IStatistic
{
public:
    // The one statistic that is logged; the others are empty because the interface needs them.
    void CountSettlerMade(int player, int type) override { m_Log.push_back("made " + std::to_string(player) + " " + std::to_string(type)); }
    void AddGoods(int, int, int) override {}
    void RemoveGoods(int, int, int) override {}
    void AddGoodsProduced(int, int, int) override {}
    void AddBuildings(int, int, int) override {}
    void RemoveBuildings(int, int, int) override {}
    void CountBuildingBuilt(int, int, int) override {}
    void CountSettlerKill(int, int, int) override {}
    void CountVehicleKill(int, int, int) override {}
    std::vector<std::string> m_Log;
};

class RoleFixture : public SettlerFixture
{
protected:
    RoleFixture()
    {
        // The holders belong to the base class, so they can be filled only here in the body and
        // not in the initializer list.
        m_BuildingParts.m_pSites = &m_Sites;
        m_VehicleParts.m_pCargo = &m_Cargo;
    }

    CSettler* Create(int x, int y, int player, int type)
    {
        return Settler(m_pSettlers->CreateSettler(x, y, player, type, 0));
    }
    // Takes a free id for the new probe. All probes write to m_Unlinks, which therefore also holds
    // their damage and work lines, in the order of the calls.
    CProbeEntity* Probe(uint8_t kind, int x, int y, int good = 0)
    {
        return new CProbeEntity(m_pObjects->GetFreeEntityId(), kind, x, y, good, m_Unlinks);
    }
    static int32_t Pos(int x, int y) { return int32_t(PackMapPos(x, y)); }
    // Runs ticks until the predicate holds; the ticks it took, -1 past the limit.
    template <class TPredicate>
    int TicksUntil(TPredicate done, int limit = 400)
    {
        // The predicate is tested before each tick, so a condition that already holds gives 0 and
        // runs no tick. It is last tested after exactly limit ticks.
        for (int tick = 0; tick <= limit; ++tick)
        {
            if (done())
                return tick;
            Ticks(1);
        }
        return -1;
    }
    // Compares whole lines, so a line that merely starts the same does not count.
    static bool Has(const std::vector<std::string>& log, const std::string& line)
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    CRecordingSites m_Sites;
    // The sector recorder of the settlers' fixture, which holds the economy's slot.
    CRecordingSectors& m_Sectors = m_Eco.m_Sectors;
    CRecordingCargo m_Cargo;
    CRecordingStatistics m_Statistics;
    std::vector<std::string> m_Unlinks;
    // Follows m_Statistics, so that the slot is emptied before the recorder is destroyed.
    TScopedService<IStatistic> m_StatisticsSlot{&m_Statistics};
};
