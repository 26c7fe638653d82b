// Reading the building data and trigger documents into BuildingInfoTable.

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/DefineTranslator.h"
#include "BaseLib/TraceF.h"
#include "BaseLib/XmlParser.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/SpiralTable.h"
#include "libs/support/VHFileException.h"

namespace
{
// Decimal with an optional sign, up to the first other character; "" is 0.
int32_t ParseNumber(const char* text)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = std::min<int64_t>(value * 10 + (*p++ - '0'), int64_t(1) << 32);
    }
    return int32_t(uint32_t(uint64_t(negative ? -value : value)));
}

int32_t Num(pugi::xml_node node, const char* name, int index = 0)
{
    return ParseNumber(GetXmlText(GetXmlChild(node, name, index)));
}

int32_t Num(pugi::xml_node node, const char* outer, const char* inner)
{
    return ParseNumber(GetXmlText(GetXmlChild(GetXmlChild(node, outer, 0), inner, 0)));
}

int Symbol(const char* text)
{
    return CConfigManager::GetInstance()->GetDefineValue(text);
}

int Define(const char* text)
{
    return CDefineTranslator::GetInstance()->Translate(text);
}

pugi::xml_node Child(pugi::xml_node node, const char* name, int index = 0)
{
    return GetXmlChild(node, name, index);
}

void ParseDocument(pugi::xml_document& doc, const char* text, size_t length, const char* shortName,
                   const char* fileName)
{
    const pugi::xml_parse_result result = doc.load_buffer(text, length, pugi::parse_default, pugi::encoding_utf8);
    if (result)
        return;
    const size_t offset = std::min(size_t(std::max<ptrdiff_t>(0, result.offset)), length);
    const unsigned line = unsigned(1 + std::count(text, text + offset, '\n'));
    TraceF("XML - Parsing error in %s at line %u\n", shortName, line);
    throw CVHFileException(3, fileName);
}

uint8_t ClampCount(int32_t value, int capacity, const char* what, const char* building)
{
    if (value < 0)
        return 0;
    if (value > capacity)
    {
        TraceF("BuildingInfo: %s of %s: %d places, %d kept\n", what, building, value, capacity);
        return uint8_t(capacity);
    }
    return uint8_t(value);
}

void ReadRows(pugi::xml_node building, const char* name, int lines, TBitRows& rows)
{
    pugi::xml_node set = Child(building, name);
    for (int r = 0; r < lines; ++r)
        rows.push_back(uint32_t(Num(set, "value", r)));
}

// Every cell of the sets within the window that levelling and the
// footprint walks assume.
bool CellsFitWindow(const SBuildingInfo& info)
{
    bool fits = true;
    auto check = [&](const TBitRows& rows) {
        ForEachCell(info, rows, [&](int dx, int dy) {
            if (std::abs(dx) > BuildingInfoTable::MAX_CELL_OFFSET || std::abs(dy) > BuildingInfoTable::MAX_CELL_OFFSET)
                fits = false;
        });
    };
    for (const TBitRows* rows : {&info.m_BuildingPosLines, &info.m_DigPosLines, &info.m_BlockPosLines,
                                 &info.m_RepealingPosLines, &info.m_WaterAndBlockPosLines, &info.m_WaterFreePosLines})
        check(*rows);
    return fits;
}

int32_t ClampRadius(int32_t radius)
{
    return std::clamp(radius, 0, CSpiralTable::RING_COUNT - 2);
}

void ReadPatches(pugi::xml_node building, SBuildingInfo& r)
{
    int i = 0;
    for (pugi::xml_node patch : Child(building, "patches").children())
    {
        if (patch.type() != pugi::node_element)
            continue;
        if (i >= SBuildingInfo::MAX_PATCHES)
            break;
        SAnimPatch& p = r.m_aPatches[size_t(i++)];
        p.m_iJob = Symbol(GetXmlText(Child(patch, "job")));
        p.m_byType = uint8_t(Define(GetXmlText(Child(patch, "type"))));
        p.m_byTicks = uint8_t(Num(patch, "ticks"));
        p.m_bySlot = uint8_t(std::clamp(Num(patch, "slot"), 0, SBuildingInfo::SLOT_COUNT - 1));
        const int sound = Symbol(GetXmlText(Child(Child(patch, "sound"), "def")));
        p.m_iSound = sound == -1 ? 0 : sound;
        p.m_bySoundFrame = uint8_t(Num(patch, "sound", "frame"));
        const int random = Num(patch, "sound", "random");
        p.m_bySoundRandom = uint8_t(random == 0 ? 100 : random);
    }
    for (pugi::xml_node trigger : Child(building, "triggers").children())
    {
        if (trigger.type() != pugi::node_element)
            continue;
        const int slot = Num(trigger, "slot");
        if (slot < 0 || slot >= SBuildingInfo::SLOT_COUNT)
            continue;
        r.m_aiTriggers[size_t(slot)] = Define(GetXmlText(Child(trigger, "job")));
    }
    for (pugi::xml_node anim : Child(building, "animLists").children())
    {
        if (anim.type() == pugi::node_element)
            r.m_AnimLists.push_back(uint8_t(Symbol(GetXmlText(anim))));
    }
}

void ReadBuilding(pugi::xml_node building, int type, const char* name, SBuildingInfo& r)
{
    r = SBuildingInfo{};
    r.m_cHotSpotX = int8_t(Num(building, "iHotSpotX"));
    r.m_cHotSpotY = int8_t(Num(building, "iHotSpotY"));
    r.m_byStone = uint8_t(Num(building, "stone"));
    r.m_byBoards = uint8_t(Num(building, "boards"));
    r.m_byGold = uint8_t(Num(building, "gold"));
    const int lines = std::clamp(Num(building, "lines"), 0, BuildingInfoTable::MAX_LINES);
    r.m_byLines = uint8_t(lines);
    ReadRows(building, "buildingPosLines", lines, r.m_BuildingPosLines);
    ReadRows(building, "digPosLines", lines, r.m_DigPosLines);
    ReadRows(building, "blockPosLines", lines, r.m_BlockPosLines);
    ReadRows(building, "repealingPosLines", lines, r.m_RepealingPosLines);
    if (IsWaterSideType(type))
    {
        r.m_byWaterSide = 1;
        ReadRows(building, "waterPosLines", lines, r.m_WaterPosLines);
        ReadRows(building, "waterBlockPosLines", lines, r.m_WaterBlockPosLines);
        ReadRows(building, "waterFreePosLines", lines, r.m_WaterFreePosLines);
        for (int i = 0; i < lines; ++i)
            r.m_WaterAndBlockPosLines.push_back(r.m_WaterPosLines[size_t(i)] | r.m_WaterBlockPosLines[size_t(i)]);
    }
    r.m_byBuilderNumber = ClampCount(Num(building, "builderNumber"), SBuildingInfo::MAX_BUILDERS, "builders", name);
    for (int i = 0; i < r.m_byBuilderNumber; ++i)
    {
        pugi::xml_node b = Child(building, "builderInfo", i);
        r.m_aBuilderInfo[size_t(i)] = {int8_t(Num(b, "xOffset")), int8_t(Num(b, "yOffset")), uint8_t(Num(b, "dir"))};
    }
    r.m_Flag = {int8_t(Num(building, "flag", "xOffset")), int8_t(Num(building, "flag", "yOffset"))};
    r.m_Door = {int8_t(Num(building, "door", "xOffset")), int8_t(Num(building, "door", "yOffset"))};
    r.m_WorkingPos = {int8_t(Num(building, "workingpos", "xOffset")), int8_t(Num(building, "workingpos", "yOffset"))};
    r.m_iMiniFlagX = Num(building, "miniflag", "xOffset");
    r.m_iMiniFlagY = Num(building, "miniflag", "yOffset");
    r.m_cMinX = int8_t(Num(building, "bitBoundingRect", "minX"));
    r.m_cMaxX = int8_t(Num(building, "bitBoundingRect", "maxX"));
    r.m_cMinY = int8_t(Num(building, "bitBoundingRect", "minY"));
    r.m_cMaxY = int8_t(Num(building, "bitBoundingRect", "maxY"));
    r.m_byPileNumber = ClampCount(Num(building, "pileNumber"), SBuildingInfo::MAX_PILES, "piles", name);
    for (int i = 0; i < r.m_byPileNumber; ++i)
    {
        pugi::xml_node p = Child(building, "pile", i);
        SPilePlace& place = r.m_aPile[size_t(i)];
        place.m_cX = int8_t(Num(p, "xOffset"));
        place.m_cY = int8_t(Num(p, "yOffset"));
        const int good = Symbol(GetXmlText(Child(p, "good")));
        place.m_byGood = uint8_t(good < 0 ? 255 : good);
        place.m_byType = uint8_t(Num(p, "type"));
        place.m_byAppearance = uint8_t(Num(p, "appearance"));
        place.m_byPatch = uint8_t(Num(p, "patch"));
        place.m_iPixelX = Num(p, "xPixelOffset");
        place.m_iPixelY = Num(p, "yPixelOffset");
    }
    r.m_bySettlerNumber = ClampCount(Num(building, "settlerNumber"), SBuildingInfo::MAX_SETTLERS, "settlers", name);
    r.m_byFirstTopSettler = SBuildingInfo::NO_TOP_SETTLER;
    for (int i = 0; i < r.m_bySettlerNumber; ++i)
    {
        pugi::xml_node s = Child(building, "settler", i);
        SSettlerPlace& place = r.m_aSettler[size_t(i)];
        place.m_iX = Num(s, "xOffset");
        place.m_iY = Num(s, "yOffset");
        place.m_byDirection = uint8_t(Num(s, "direction"));
        place.m_bTop = std::strcmp(GetXmlText(Child(s, "top")), "true") == 0;
        if (place.m_bTop)
        {
            ++r.m_byTopSettlers;
            if (r.m_byFirstTopSettler == SBuildingInfo::NO_TOP_SETTLER)
                r.m_byFirstTopSettler = uint8_t(i);
        }
        else
        {
            ++r.m_byLowerSettlers;
        }
    }
    r.m_byPatchSettlerSlot = uint8_t(Num(building, "patchSettlerSlot"));
    r.m_byKind = uint8_t(std::clamp(Define(GetXmlText(Child(building, "kind"))), 0, 255));
    const char* inhabitant = GetXmlText(Child(building, "inhabitant"));
    const int inhabitantValue = *inhabitant ? Symbol(inhabitant) : 0;
    r.m_byInhabitant = uint8_t(inhabitantValue < 0 ? 0 : inhabitantValue);
    const int tool = Symbol(GetXmlText(Child(building, "tool")));
    r.m_byTool = uint8_t(tool < 0 ? 255 : tool);
    r.m_byProductionDelay = uint8_t(Num(building, "productiondelay"));
    r.m_bySearchType = uint8_t(Define(GetXmlText(Child(building, "searchType"))));
    r.m_iInfluenceRadius = ClampRadius(Num(building, "influenceRadius"));
    r.m_iExplorerRadius = ClampRadius(Num(building, "explorerRadius"));
    r.m_iWorkingAreaRadius = ClampRadius(Num(building, "workingAreaRadius"));
    r.m_iDummyValue = Num(building, "dummyValue");
    const int hitpoints = Num(building, "Hitpoints") / 2;
    const int fromCosts = std::min(4 * (r.m_byStone + r.m_byBoards + r.m_byGold), 250);
    r.m_byHitpoints = uint8_t(std::clamp(hitpoints == 0 ? fromCosts : hitpoints, 0, 255));
    r.m_byArmor = uint8_t(Num(building, "Armor"));
    ReadPatches(building, r);

    int radius = 0;
    ForEachCell(r, r.m_BuildingPosLines, [&](int dx, int dy) { radius = std::max(radius, GetHexDistance(dx, dy)); });
    r.m_byFootprintRadius = uint8_t(radius);
}

// Both files hold one element per people, named by its RACE_ symbol, with
// an element per building or trigger inside; people the program does not
// know are passed over.
template <class TVisit>
void ForEachPeopleElement(const pugi::xml_document& doc, TVisit&& visit)
{
    for (pugi::xml_node people : doc.document_element().children())
    {
        if (people.type() != pugi::node_element)
            continue;
        const int race = Define(GetXmlAttribute(people, "id"));
        if (race < 0 || race >= People::COUNT)
            continue;
        for (pugi::xml_node node : people.children())
            if (node.type() == pugi::node_element)
                visit(race, node);
    }
}
}  // namespace

void BuildingInfoTable::ReadInfo(const char* text, size_t length)
{
    pugi::xml_document doc;
    ParseDocument(doc, text, length, "BuildingInfo.xml", INFO_FILE);
    ForEachPeopleElement(doc, [&](int race, pugi::xml_node building) {
        const char* name = GetXmlAttribute(building, "id");
        const int type = Symbol(name);
        if (type < 0 || type > BuildingType::LAST)
        {
            // A name no table knows, or one of another family: never an index.
            TraceF("BuildingInfo: unknown building %s skipped\n", name);
            m_UnknownNames.emplace_back(name);
            return;
        }
        SBuildingInfo& record = m_Records[size_t(race * BuildingType::COUNT + type)];
        ReadBuilding(building, type, name, record);
        if (!CellsFitWindow(record))
        {
            TraceF("BuildingInfo: cells of %s beyond %d cells of its position, record refused\n", name,
                   MAX_CELL_OFFSET);
            m_UnknownNames.emplace_back(name);
            record = SBuildingInfo{};
        }
    });
}

void BuildingInfoTable::ReadTriggers(const char* text, size_t length)
{
    pugi::xml_document doc;
    ParseDocument(doc, text, length, "BuildingTrigger.xml", TRIGGER_FILE);
    ForEachPeopleElement(doc, [&](int race, pugi::xml_node node) {
        const char* name = GetXmlAttribute(node, "id");
        const int index = Define(name);
        if (index <= 0 || index >= TRIGGER_COUNT)
        {
            TraceF("BuildingTrigger: unknown trigger %s skipped\n", name);
            m_UnknownNames.emplace_back(name);
            return;
        }
        SBuildingTrigger& t = m_Triggers[size_t(race * TRIGGER_COUNT + index)];
        pugi::xml_node patch = Child(node, "patch");
        pugi::xml_node effect = Child(node, "effect");
        t.m_iPatchAnim = Symbol(GetXmlText(Child(patch, "def")));
        const int slot = Num(patch, "slot");
        t.m_byPatchSlot = uint8_t(slot >= 0 && slot < SBuildingInfo::SLOT_COUNT ? slot : 0);
        if (slot < 0 || slot >= SBuildingInfo::SLOT_COUNT)
            t.m_iPatchAnim = 0;
        t.m_byType = uint8_t(Define(GetXmlText(Child(node, "type"))));
        t.m_byPatchDuration = uint8_t(Num(patch, "duration"));
        const int patchSound = Symbol(GetXmlText(Child(Child(patch, "sound"), "def")));
        t.m_iPatchSound = patchSound == -1 ? 0 : patchSound;
        const int patchChance = Num(patch, "sound", "random");
        t.m_byPatchSoundChance = uint8_t(patchChance == 0 ? 100 : patchChance);
        t.m_byPatchSoundFrame = uint8_t(Num(patch, "sound", "frame"));
        t.m_iEffect = Symbol(GetXmlText(Child(effect, "def")));
        t.m_sEffectX = int16_t(Num(effect, "x"));
        t.m_sEffectY = int16_t(Num(effect, "y"));
        t.m_byEffectDuration = uint8_t(Num(effect, "duration"));
        t.m_bySmoke = uint8_t(Num(effect, "smoke"));
        const int effectSound = Symbol(GetXmlText(Child(Child(effect, "sound"), "def")));
        t.m_iEffectSound = effectSound == -1 ? 0 : effectSound;
        const int effectChance = Num(effect, "sound", "random");
        t.m_byEffectSoundChance = uint8_t(effectChance == 0 ? 100 : effectChance);
        t.m_byEffectSoundFrame = uint8_t(Num(effect, "sound", "frame"));
    });
}
