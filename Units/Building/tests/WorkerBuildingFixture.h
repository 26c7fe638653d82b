#pragma once
// The building fixture for the roles of the worker-building cycle: the
// bundled data with one type's production delay set by the test, the
// clock and ring driven tick by tick, and workers made by the settler
// manager.

#include <string>
#include <vector>

#include "Units/Building/WorkerBuildingRole.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoExchange.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/tests/PassOnMessages.h"

// The bundled building data with the production delay of the Roman
// record of one type (its BUILDING_ symbol) replaced.
inline std::string WithRomanDelay(std::string xml, const std::string& symbol, int delay)
{
    const size_t start = xml.find("<building id=\"" + symbol + "\">");
    const size_t end = xml.find("</building>", start);
    if (start == std::string::npos || end == std::string::npos)
        return xml;
    const std::string tag = "<productiondelay>";
    const size_t at = xml.find(tag, start);
    const std::string value = tag + std::to_string(delay) + "</productiondelay>";
    if (at != std::string::npos && at < end)
        xml.replace(at, xml.find("</productiondelay>", at) + 18 - at, value);
    else
        xml.insert(end, value);
    return xml;
}

// Removes every element `open`..`close` inside the record that starts at `start`.
inline void CutFromRecord(std::string& xml, size_t start, const std::string& open, const std::string& close)
{
    for (size_t at = xml.find(open, start); at != std::string::npos && at < xml.find("</building>", start);
         at = xml.find(open, start))
        xml.erase(at, xml.find(close, at) + close.size() - at);
}

// The bundled building data with the animation lists of the Roman record
// of one type replaced by the job lists named.
inline std::string WithRomanAnimLists(std::string xml, const std::string& symbol, const std::vector<std::string>& lists)
{
    const size_t start = xml.find("<building id=\"" + symbol + "\">");
    if (start == std::string::npos)
        return xml;
    CutFromRecord(xml, start, "<animLists>", "</animLists>");
    std::string text = "<animLists>";
    for (const std::string& list : lists)
        text += "<list>" + list + "</list>";
    xml.insert(xml.find("</building>", start), text + "</animLists>");
    return xml;
}

// The same with the pile list replaced as well: piles are "good:type"
// entries, the pile of index i placed at (-3 + i, 1).
inline std::string WithRomanPiles(std::string xml, const std::string& symbol, const std::vector<std::string>& piles,
                                  const std::string& animList)
{
    const size_t start = xml.find("<building id=\"" + symbol + "\">");
    if (start == std::string::npos)
        return xml;
    CutFromRecord(xml, start, "<pileNumber>", "</pileNumber>");
    CutFromRecord(xml, start, "<pile>", "</pile>");
    std::string text = "<pileNumber>" + std::to_string(piles.size()) + "</pileNumber>";
    for (size_t i = 0; i < piles.size(); ++i)
    {
        const size_t colon = piles[i].find(':');
        text += "<pile><xOffset>" + std::to_string(-3 + int(i)) + "</xOffset><yOffset>1</yOffset><good>" +
                piles[i].substr(0, colon) + "</good><type>" + piles[i].substr(colon + 1) + "</type></pile>";
    }
    xml.insert(xml.find("</building>", start), text);
    return WithRomanAnimLists(xml, symbol, {animList});
}

// The records the roles publish: events and kinds in order.
class CRecordedPublications final : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange& record) override
    {
        m_Events.push_back(event);
        m_Kinds.push_back(record.m_iKind);
    }
    std::vector<uint32_t> m_Events;
    std::vector<int32_t> m_Kinds;
};

// The recording sector that promises the settler the test names as the
// worker of every building that asks.
class CPromisingSector : public CRecordingSector
{
public:
    int RequestWorker(int, int settlerType, int) override
    {
        m_Requested.push_back(settlerType);
        return m_iPromised;
    }
    int m_iPromised = 0;
    std::vector<int> m_Requested;
};

class WorkerBuildingFixture : public BuildingTestFixture
{
protected:
    void SetUp() override
    {
        BuildingTestFixture::SetUp();
        TServiceSlot<IEcoSectorService>::Install(&m_Promising);
        m_Settlers.emplace();
    }
    void TearDown() override
    {
        m_Settlers.reset();
        BuildingTestFixture::TearDown();
        TServiceSlot<IEcoSectorService>::Remove(&m_Promising);
    }

    void SetDelay(const std::string& symbol, int delay)
    {
        LoadBuildingData(WithRomanDelay(ReadSourceFile("data/GameData/BuildingInfo.xml"), symbol, delay));
    }

    void LoadBuildingData(const std::string& xml)
    {
        BuildingInfoTable::Get().LoadFromText(xml, ReadSourceFile("data/GameData/BuildingTrigger.xml"));
    }

    // One tick of the game: the clock, then the ring.
    void Tick()
    {
        ++m_pClock->m_uTick;
        g_pMapObjectMgr->LogicUpdate();
    }

    // A finished building of player 1 at the middle whose worker, a
    // settler of the type's inhabitant type, is in: the role stands ready.
    template <class TRole>
    TRole& AddManned(int type, CBuilding*& building, int& worker)
    {
        building = GetBuilding(GetBuildingMgr().AddBuilding(CX, CY, 1, type, false));
        EXPECT_NE(building, nullptr);
        auto* role = dynamic_cast<TRole*>(building->GetRole());
        EXPECT_NE(role, nullptr);
        worker = m_Settlers->Mgr().CreateSettler(CX + 3, CY + 3, 1, building->GetInfo().m_byInhabitant, 0);
        TakeJobs(worker);
        m_Promising.m_iPromised = worker;
        role->LogicUpdate(*building);
        role->OnWorkerArrived(*building, worker);
        RunToReady(*role, *building);
        return *role;
    }

    // The role's updates until it stands ready, the ticks between them left out.
    static void RunToReady(IWorkerBuildingRole& role, CBuilding& building)
    {
        for (int i = 0; i < 300 && role.GetState() != IWorkerBuildingRole::READY; ++i)
            role.LogicUpdate(building);
    }

    // The job lists the building sent its worker since the last call. The
    // worker stays where it is: it never runs them, nor anything else.
    static std::vector<int> TakeJobs(int worker)
    {
        std::vector<int> jobs;
        auto* settler = static_cast<CSettler*>(g_pMapObjectMgr->GetEntity(worker));
        for (const CEntityEvent& event : settler->GetEvents())
            if (event.m_iType == SettlerEvent::RUN_LIST)
                jobs.push_back(event.m_aiArgs[2]);
        settler->ClearEvents();
        if (settler->GetRingBucket() != -1)
            settler->Unschedule();
        return jobs;
    }

    // One ready test of a manned building: the job list the worker was
    // sent on, who then comes back at once; 0 when no run started. The
    // building's rest follows, up to its next ready test.
    static int TryRun(IWorkerBuildingRole& role, CBuilding& building, int worker)
    {
        TakeJobs(worker);
        role.LogicUpdate(building);
        const std::vector<int> jobs = TakeJobs(worker);
        if (!jobs.empty())
            role.OnWorkerArrived(building, worker);
        RunToReady(role, building);
        return jobs.empty() ? 0 : jobs.front();
    }

    static void Put(int pileId, int goods)
    {
        CPile* pile = PileMgr::GetPile(pileId);
        ASSERT_NE(pile, nullptr);
        pile->AddGoods(goods);
    }
    static int Lying(int pileId)
    {
        const CPile* pile = PileMgr::GetPile(pileId);
        return pile ? pile->GetAmount() : -1;
    }

    CPromisingSector m_Promising;
    std::optional<CBundledSettlers> m_Settlers;
};
