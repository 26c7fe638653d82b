/*
 * Owns the single table of building and trigger records and answers lookups by people and type or
 * trigger. Load reads both files once and then returns at once, unless a reload clears the table
 * first; LoadFromText starts from a cleared table each time. Indices outside the ranges yield a
 * shared empty record, so lookups need no check beforehand.
 */
#include "Units/Building/BuildingInfo.h"

#include <algorithm>

#include "BaseLib/XmlParser.h"
#include "Units/Building/BuildingTypes.h"

bool SBuildingInfo::HasFootprint() const
{
    return std::any_of(m_BuildingPosLines.begin(), m_BuildingPosLines.end(), [](uint32_t r) { return r != 0; });
}

int SBuildingInfo::GetFootprintCellCount() const
{
    int count = 0;
    for (uint32_t r : m_BuildingPosLines)
        count += __builtin_popcount(r);
    return count;
}

BuildingInfoTable& BuildingInfoTable::Get()
{
    static BuildingInfoTable s_Table;
    return s_Table;
}

// Resets the entries in place; the vectors keep their size, so the index arithmetic of the lookups
// stays valid.
void BuildingInfoTable::Clear()
{
    std::fill(m_Records.begin(), m_Records.end(), SBuildingInfo{});
    std::fill(m_Triggers.begin(), m_Triggers.end(), SBuildingTrigger{});
    m_UnknownNames.clear();
    m_bLoaded = false;
}

void BuildingInfoTable::Load(bool reload)
{
    if (reload)
        Clear();
    if (m_bLoaded)
        return;
    size_t size = 0;
    std::unique_ptr<char[]> info = LoadXmlFileBuffer(INFO_FILE, size);
    ReadInfo(info.get(), size);
    std::unique_ptr<char[]> triggers = LoadXmlFileBuffer(TRIGGER_FILE, size);
    ReadTriggers(triggers.get(), size);
    // Set only after both reads, so an exception from either leaves the table unloaded and the
    // next Load tries again.
    m_bLoaded = true;
}

void BuildingInfoTable::LoadFromText(const std::string& infoXml, const std::string& triggerXml)
{
    Clear();
    ReadInfo(infoXml.data(), infoXml.size());
    ReadTriggers(triggerXml.data(), triggerXml.size());
    m_bLoaded = true;
}

const SBuildingInfo& BuildingInfoTable::GetInfo(int people, int type) const
{
    static const SBuildingInfo s_Empty;
    if (people < 0 || people >= People::COUNT || type < 0 || type > BuildingType::LAST)
        return s_Empty;
    return m_Records[size_t(people * BuildingType::COUNT + type)];
}

const SBuildingTrigger& BuildingInfoTable::GetTrigger(int people, int trigger) const
{
    static const SBuildingTrigger s_Empty;
    if (people < 0 || people >= People::COUNT || trigger < 0 || trigger >= TRIGGER_COUNT)
        return s_Empty;
    // One block of 47 triggers per people: people 2 with trigger 5 is entry 2 * 47 + 5 = 99.
    return m_Triggers[size_t(people * TRIGGER_COUNT + trigger)];
}

void LoadBuildingInfo()
{
    BuildingInfoTable::Get().Load(false);
}
