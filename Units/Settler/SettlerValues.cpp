// GameData\settlerValues.xml: the settler-type table of every people.

#include <cstdlib>
#include <string>
#include <string_view>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/DataRefusedException.h"
#include "BaseLib/DefineTranslator.h"
#include "BaseLib/XmlParser.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldObjects/Search/SearchRoutines.h"

namespace
{
constexpr int SEARCH_TYPE_LAST = 24;

int Translate(const char* name)
{
    return CDefineTranslator::GetInstance()->Translate(name);
}

// What the checks of one record say when they refuse the data.
struct SRecordName
{
    const char* m_pRace;
    const char* m_pSettler;

    // Throws out of the whole load, so later records are not read and FillDefaults does not run.
    [[noreturn]] void Refuse(const char* field, const std::string& why) const
    {
        throw CDataRefusedException(std::string(CSettlerMgr::VALUES_FILE) + ", settler " + m_pSettler + " of " +
                                    m_pRace + ", field " + field + ": " + why);
    }
};

// A value wider than its byte would play as another value.
uint8_t Number(const SRecordName& name, pugi::xml_node settler, const char* field)
{
    const char* text = GetXmlText(GetXmlChild(settler, field, 0));
    const long long value = std::atoll(text);
    // The check runs on the wide value because the cast keeps the low byte alone: 300 would be
    // stored as 44. Text without a leading number converts to 0 and passes.
    if (value < 0 || value > 255)
        name.Refuse(field, std::string(text) + " is outside 0 to 255");
    return uint8_t(value);
}

// A role is one of the translator's _ROLE names: without one the game
// would create none of the type's settlers.
uint8_t Role(const SRecordName& name, pugi::xml_node settler)
{
    const char* text = GetXmlText(GetXmlChild(settler, "role", 0));
    const std::string_view role(text);
    const int value = Translate(text);
    // The length is tested before substr, since size() - 5 would wrap round for a shorter name and
    // substr would throw. Zero is refused as well, which lets FillDefaults take role 0 as the mark
    // of a record that was not read.
    if (value <= 0 || role.size() < 5 || role.substr(role.size() - 5) != "_ROLE")
        name.Refuse("role", *text ? "\"" + std::string(text) + "\" is not a role" : std::string("it has none"));
    return uint8_t(value);
}

void ReadSettler(const IConfigManager& symbols, const SRecordName& name, pugi::xml_node element,
                 SSettlerTypeInfo& record)
{
    // Starts from a blank record, so a settler listed twice for a race keeps the last entry and
    // its lists do not run together.
    record = SSettlerTypeInfo{};
    record.m_byRole = Role(name, element);
    record.m_bySpeed = Number(name, element, "speed");
    record.m_byHealth = Number(name, element, "health");
    record.m_byArmor = Number(name, element, "armor");
    record.m_byDamage = Number(name, element, "damage");
    record.m_byDamage2 = Number(name, element, "damage2");
    record.m_byDamage3 = Number(name, element, "damage3");
    record.m_byOther = uint8_t(Translate(GetXmlText(GetXmlChild(element, "other", 0))));
    record.m_byMisc = Number(name, element, "misc");
    const pugi::xml_node tool = GetXmlChild(element, "tool", 0);
    if (tool)
    {
        const int good = symbols.GetDefineValue(GetXmlText(tool));
        // An unknown tool is traced and leaves the field 0; unlike a bad number it does not refuse
        // the file.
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
        // The entry carries the offsets of its search type, which lead the
        // roles from the found cell to where the worker stands.
        const SSearchTypeInfo& row = GetSearchTypeInfo(type);
        record.m_Search.push_back({uint8_t(type), row.m_cFirst, row.m_cSecond});
    }
    for (pugi::xml_node list : GetXmlChild(element, "animLists", 0).children())
    {
        if (list.type() != pugi::node_element)
            continue;
        const int id = symbols.GetDefineValue(GetXmlText(list));
        // Ids from 1 up to LIST_COUNT - 1 are kept. Roles start these lists by position, so their
        // order in the file matters, and a skipped name moves the later ones up by one.
        if (id < 1 || id >= CJobInfoMgr::LIST_COUNT)
        {
            SettlerTrace("settlerValues.xml: job list %s unknown, skipped", GetXmlText(list));
            continue;
        }
        record.m_AnimLists.push_back(uint8_t(id));
    }
}

// Completes the table once the whole file is read: gaps in races 1 to 3 are filled from race 0,
// then the squad-leader bonuses are worked out, then race 0's medics get their defaults. The
// copying must come before the bonuses, as they read the records it filled in.
void FillDefaults()
{
    for (int race = 1; race < 4; ++race)
        for (int type = 1; type < CSettlerMgr::TYPES; ++type)
            if (GetSettlerTypeInfo(race, type).m_byRole == 0)
                *GetSettlerTypeInfoForWrite(race, type) = GetSettlerTypeInfo(0, type);
    const int romanMisc = GetSettlerTypeInfo(0, SettlerType::SQUADLEADER).m_byMisc;
    // Turns a percentage into 1/256 with the fraction dropped: the default 10 gives 2560 / 100 =
    // 25, and a misc of 20 gives 51.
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
        // No null check is needed: race 0 and types 35 to 37 lie inside the table. Copies made
        // above for other races keep the misc they were copied with.
        SSettlerTypeInfo* medic = GetSettlerTypeInfoForWrite(0, SettlerType::MEDIC_01 + level);
        if (medic->m_byMisc == 0)
            medic->m_byMisc = MEDIC_DEFAULTS[level];
    }
}
}  // namespace

void CSettlerMgr::LoadSettlerValues(const IConfigManager& symbols)
{
    size_t size = 0;
    // The buffer is owned here and must live until the overload has finished with the text.
    const std::unique_ptr<char[]> text = LoadXmlFileBuffer(VALUES_FILE, size);
    LoadSettlerValues(symbols, text.get(), size);
}

void CSettlerMgr::LoadSettlerValues(const IConfigManager& symbols, const char* text, size_t size)
{
    CXmlParser parser;
    parser.Parse(text, size, VALUES_FILE);
    // Cleared after parsing, so an exception from Parse leaves the old table in place; a record
    // refused later leaves the new one partly filled.
    ClearSettlerTypeTable();
    for (pugi::xml_node raceElement : parser.GetRoot().children())
    {
        if (raceElement.type() != pugi::node_element)
            continue;
        const char* raceName = GetXmlAttribute(raceElement, "id");
        const int race = Translate(raceName);
        // Race 0 counts only under its own name, because an unknown name can also translate to 0.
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
            // The accessor doubles as the range check: a value outside 0 to 60 gets null and the
            // element is skipped.
            SSettlerTypeInfo* record = GetSettlerTypeInfoForWrite(race, type);
            if (record == nullptr)
            {
                SettlerTrace("settlerValues.xml: settler %s unknown, skipped", typeName);
                continue;
            }
            ReadSettler(symbols, SRecordName{raceName, typeName}, element, *record);
        }
    }
    FillDefaults();
}
