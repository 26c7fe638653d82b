#pragma once
// The building fixture for the roles of the worker-building cycle: the
// bundled data with one type's production delay set by the test, the
// clock and ring driven tick by tick, and workers made by the settler
// manager.

#include <string>
#include <vector>

#include "Units/Building/tests/BuildingTestFixture.h"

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
    }
    void TearDown() override
    {
        BuildingTestFixture::TearDown();
        TServiceSlot<IEcoSectorService>::Remove(&m_Promising);
    }

    void SetDelay(const std::string& symbol, int delay)
    {
        BuildingInfoTable::Get().LoadFromText(
            WithRomanDelay(ReadSourceFile("data/GameData/BuildingInfo.xml"), symbol, delay),
            ReadSourceFile("data/GameData/BuildingTrigger.xml"));
    }

    // One tick of the game: the clock, then the ring.
    void Tick()
    {
        ++m_pClock->m_uTick;
        g_pMapObjectMgr->LogicUpdate();
    }

    CPromisingSector m_Promising;
};
