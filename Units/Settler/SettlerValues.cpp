// GameData\settlerValues.xml: the settler-type table of every people.

#include <cstdlib>
#include <string>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/DefineTranslator.h"
#include "BaseLib/XmlParser.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerTypeInfo.h"

namespace
{
constexpr int SEARCH_TYPE_LAST = 24;

int Translate(const char* name)
{
    return CDefineTranslator::GetInstance()->Translate(name);
}

uint8_t Number(pugi::xml_node settler, const char* name)
{
    return uint8_t(std::atoi(GetXmlText(GetXmlChild(settler, name, 0))));
}

void ReadSettler(const IConfigManager& symbols, pugi::xml_node element, SSettlerTypeInfo& record)
{
    record = SSettlerTypeInfo{};
    record.m_byRole = uint8_t(Translate(GetXmlText(GetXmlChild(element, "role", 0))));
    record.m_bySpeed = Number(element, "speed");
    record.m_byHealth = Number(element, "health");
    record.m_byArmor = Number(element, "armor");
    record.m_byDamage = Number(element, "damage");
    record.m_byDamage2 = Number(element, "damage2");
    record.m_byDamage3 = Number(element, "damage3");
    record.m_byOther = uint8_t(Translate(GetXmlText(GetXmlChild(element, "other", 0))));
    record.m_byMisc = Number(element, "misc");
    const pugi::xml_node tool = GetXmlChild(element, "tool", 0);
    if (tool)
    {
        const int good = symbols.GetDefineValue(GetXmlText(tool));
        if (good < 0 || good > 255)
            SettlerTrace("settlerValues.xml: tool %s unknown", GetXmlText(tool));
        else
            record.m_byTool = uint8_t(good);
    }
    for (pugi::xml_node search : GetXmlChild(element, "search", 0).children())
    {
        if (search.type() != pugi::node_element)
            continue;
        const int type = Translate(GetXmlText(search));
        // SEARCH_NO_SEARCH holds a place in the list for a role's later entry.
        const bool known = type >= 1 ? type <= SEARCH_TYPE_LAST : std::string(GetXmlText(search)) == "SEARCH_NO_SEARCH";
        if (!known)
        {
            SettlerTrace("settlerValues.xml: search %s unknown, skipped", GetXmlText(search));
            continue;
        }
        record.m_Search.push_back({uint8_t(type), 0, 0});
    }
    for (pugi::xml_node list : GetXmlChild(element, "animLists", 0).children())
    {
        if (list.type() != pugi::node_element)
            continue;
        const int id = symbols.GetDefineValue(GetXmlText(list));
        if (id < 1 || id >= CJobInfoMgr::LIST_COUNT)
        {
            SettlerTrace("settlerValues.xml: job list %s unknown, skipped", GetXmlText(list));
            continue;
        }
        record.m_AnimLists.push_back(uint8_t(id));
    }
}

void FillDefaults()
{
    for (int race = 1; race < 4; ++race)
        for (int type = 1; type < CSettlerMgr::TYPES; ++type)
            if (GetSettlerTypeInfo(race, type).m_byRole == 0)
                *GetSettlerTypeInfoForWrite(race, type) = GetSettlerTypeInfo(0, type);
    const int romanMisc = GetSettlerTypeInfo(0, SettlerType::SQUADLEADER).m_byMisc;
    const int romanBonus = (romanMisc == 0 ? 10 : romanMisc) * 256 / 100;
    SetSquadLeaderBonus(0, romanBonus);
    for (int race = 1; race < 4; ++race)
    {
        const int misc = GetSettlerTypeInfo(race, SettlerType::SQUADLEADER).m_byMisc;
        SetSquadLeaderBonus(race, misc != 0 ? misc * 256 / 100 : romanBonus);
    }
    constexpr uint8_t MEDIC_DEFAULTS[3] = {3, 5, 7};
    for (int level = 0; level < 3; ++level)
    {
        SSettlerTypeInfo* medic = GetSettlerTypeInfoForWrite(0, SettlerType::MEDIC_01 + level);
        if (medic->m_byMisc == 0)
            medic->m_byMisc = MEDIC_DEFAULTS[level];
    }
}
}  // namespace

void CSettlerMgr::LoadSettlerValues(const IConfigManager& symbols)
{
    size_t size = 0;
    const std::unique_ptr<char[]> text = LoadXmlFileBuffer(VALUES_FILE, size);
    LoadSettlerValues(symbols, text.get(), size);
}

void CSettlerMgr::LoadSettlerValues(const IConfigManager& symbols, const char* text, size_t size)
{
    CXmlParser parser;
    parser.Parse(text, size, VALUES_FILE);
    ClearSettlerTypeTable();
    for (pugi::xml_node raceElement : parser.GetRoot().children())
    {
        if (raceElement.type() != pugi::node_element)
            continue;
        const char* raceName = GetXmlAttribute(raceElement, "id");
        const int race = Translate(raceName);
        if ((race == 0 && std::string(raceName) != "RACE_ROMAN") || race < 0 || race > 3)
        {
            SettlerTrace("settlerValues.xml: race %s unknown, skipped", raceName);
            continue;
        }
        for (pugi::xml_node element : raceElement.children())
        {
            if (element.type() != pugi::node_element)
                continue;
            const char* typeName = GetXmlAttribute(element, "id");
            const int type = symbols.GetDefineValue(typeName);
            SSettlerTypeInfo* record = GetSettlerTypeInfoForWrite(race, type);
            if (record == nullptr)
            {
                SettlerTrace("settlerValues.xml: settler %s unknown, skipped", typeName);
                continue;
            }
            ReadSettler(symbols, element, *record);
        }
    }
    FillDefaults();
}
