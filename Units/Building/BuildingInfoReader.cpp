// Reading the building data and trigger documents into BuildingInfoTable.

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/DataRefusedException.h"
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
// Indexed by race number; the names serve the refusal messages.
constexpr const char* PEOPLE_NAMES[People::COUNT] = {"RACE_ROMAN", "RACE_VIKING", "RACE_MAYA", "RACE_DARK"};
constexpr int64_t S8_LOW = INT8_MIN, S8_HIGH = INT8_MAX, U8_HIGH = UINT8_MAX;
constexpr int64_t S32_LOW = INT32_MIN, S32_HIGH = INT32_MAX;

// Decimal with an optional sign, up to the first other character; "" is 0.
// Saturates far beyond 32 bits, so that a range check sees an overflow.
int64_t ParseNumber(const char* text)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t value = 0;
    // The cap of 2^40 applies after each digit, so the next step of ten times the value plus nine
    // still fits 64 bits however long the text is. 4294967295 stays below the cap and comes out
    // exact, which lets a 0 to 255 check refuse it.
    while (*p >= '0' && *p <= '9')
        value = std::min<int64_t>(value * 10 + (*p++ - '0'), int64_t(1) << 40);
    return negative ? -value : value;
}

// The numbers of one building record, each checked against the width of
// the field it fills: a value that does not fit would play as another
// value (a hot spot of 99999999 as 127, a cost of 4294967295 as 255), so
// the data is refused with the record and field named.
class CRecordNumbers
{
public:
    // Keeps the pointer to the building's name, not a copy, so the parsed document must outlive
    // this object. The race must be a valid index into PEOPLE_NAMES.
    CRecordNumbers(int race, const char* building) : m_pPeople(PEOPLE_NAMES[race]), m_pBuilding(building) {}

    // Reads the index-th child with this key. Empty text counts as 0 and still has to lie within
    // the bounds.
    int32_t Get(pugi::xml_node node, const char* key, int64_t low, int64_t high, int index = 0) const
    {
        return Check(ParseNumber(GetXmlText(GetXmlChild(node, key, index))), Field(key, index), low, high);
    }
    // Reads a number one level down and names it by its path, such as "flag/xOffset".
    int32_t Get(pugi::xml_node node, const char* outer, const char* inner, int64_t low, int64_t high) const
    {
        const pugi::xml_node child = GetXmlChild(node, outer, 0);
        return Check(ParseNumber(GetXmlText(GetXmlChild(child, inner, 0))),
                     Field(outer, 0) + "/" + inner, low, high);
    }
    // Does not return: the exception ends the whole load, not just this record.
    [[noreturn]] void Refuse(const std::string& field, const std::string& why) const
    {
        throw CDataRefusedException(std::string(BuildingInfoTable::INFO_FILE) + ", building " + m_pBuilding + " of " +
                                    m_pPeople + ", field " + field + ": " + why);
    }

    // The numbers of a child element, its fields named below it.
    CRecordNumbers Within(const char* element, int index) const
    {
        // Works on a copy, so the outer object keeps its own prefix. Within("builderInfo", 2)
        // followed by Get of "xOffset" reports the field as "builderInfo[2]/xOffset".
        CRecordNumbers inner = *this;
        inner.m_Prefix = m_Prefix + element + "[" + std::to_string(index) + "]/";
        return inner;
    }

private:
    std::string Field(const char* key, int index) const
    {
        // Index 0 is left out, so a field that occurs once reads "stone" and a fourth row
        // "value[3]".
        return m_Prefix + key + (index > 0 ? "[" + std::to_string(index) + "]" : "");
    }
    // Both bounds are inclusive. The callers' bounds lie within 32 bits, so the final cast loses
    // nothing.
    int32_t Check(int64_t value, const std::string& field, int64_t low, int64_t high) const
    {
        if (value < low || value > high)
            Refuse(field, std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                              std::to_string(high));
        return int32_t(value);
    }

    const char* m_pPeople;
    const char* m_pBuilding;
    std::string m_Prefix;
};

// The lenient counterpart of CRecordNumbers::Get: a number too large for 32 bits is clamped, not
// refused, so 5000000000 becomes 2147483647. The building reader uses it where it clamps or tests
// the value itself afterwards.
int32_t Num(pugi::xml_node node, const char* name, int index = 0)
{
    return int32_t(std::clamp<int64_t>(ParseNumber(GetXmlText(GetXmlChild(node, name, index))), S32_LOW, S32_HIGH));
}

int32_t Num(pugi::xml_node node, const char* outer, const char* inner)
{
    return Num(GetXmlChild(node, outer, 0), inner);
}

// Looks a name up in the configuration's defines. The callers take a negative result as "no such
// symbol" and replace it with the default of their field.
int Symbol(const char* text)
{
    return CConfigManager::GetInstance()->GetDefineValue(text);
}

// Looks a name up in the translator, a different source from Symbol; kinds, patch types, trigger
// names and people go through here.
int Define(const char* text)
{
    return CDefineTranslator::GetInstance()->Translate(text);
}

// A role kind is one of the translator's HOUSE_KIND_ names; any other text
// would read as the building site's kind 0 and the building would never
// stand. (An absent kind is the building site's.)
bool IsHouseKind(const char* text)
{
    constexpr const char* PREFIX = "HOUSE_KIND_";
    // The prefix test comes first because the translator also knows names of other families, which
    // would pass the exact match below.
    if (std::strncmp(text, PREFIX, std::strlen(PREFIX)) != 0)
        return false;
    return std::any_of(std::begin(CDefineTranslator::ENTRIES), std::end(CDefineTranslator::ENTRIES),
                       [&](const SDefinePair& e) { return std::strcmp(e.pszName, text) == 0; });
}

pugi::xml_node Child(pugi::xml_node node, const char* name, int index = 0)
{
    return GetXmlChild(node, name, index);
}

// Fills doc or throws, so the readers never walk a half-parsed document. The parser works on its
// own copy of the text, which stays unchanged for counting lines.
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

// Fits a count to the fixed array it governs: 14 builders with room for 10 are traced and cut to
// 10. The loops that fill the arrays run to this result, so they cannot pass the end.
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

// A row is a signed 32-bit number, bit 31 written as a negative value.
void ReadRows(const CRecordNumbers& n, pugi::xml_node building, const char* name, int lines, TBitRows& rows)
{
    pugi::xml_node set = Child(building, name);
    const CRecordNumbers inSet = n.Within(name, 0);
    // Each set gets exactly `lines` rows, so sets of one building can be combined by index. The
    // conversion keeps the bit pattern: -2147483648 sets only bit 31, the leftmost column, and -1
    // sets all 32.
    for (int r = 0; r < lines; ++r)
        rows.push_back(uint32_t(inSet.Get(set, "value", S32_LOW, S32_HIGH, r)));
}

// Every cell of the sets within the window that levelling and the
// footprint walks assume.
bool CellsFitWindow(const SBuildingInfo& info)
{
    // Cells are measured from the hot spot: with a hot spot of 0, bit 0 lies at dx = 31, beyond
    // the limit of 14, and the set does not fit.
    bool fits = true;
    auto check = [&](const TBitRows& rows) {
        ForEachCell(info, rows, [&](int dx, int dy) {
            if (std::abs(dx) > BuildingInfoTable::MAX_CELL_OFFSET || std::abs(dy) > BuildingInfoTable::MAX_CELL_OFFSET)
                fits = false;
        });
    };
    // The two separate water sets are not listed because m_WaterAndBlockPosLines is their union
    // and covers their cells.
    for (const TBitRows* rows : {&info.m_BuildingPosLines, &info.m_DigPosLines, &info.m_BlockPosLines,
                                 &info.m_RepealingPosLines, &info.m_WaterAndBlockPosLines, &info.m_WaterFreePosLines})
        check(*rows);
    return fits;
}

int32_t ClampRadius(int32_t radius)
{
    // The upper limit leaves one ring free, so radius + 1 is still below RING_COUNT.
    return std::clamp(radius, 0, CSpiralTable::RING_COUNT - 2);
}

// Reads the patches in file order, the triggers by their slot and the animation lists as they
// come. It appends to m_AnimLists and so relies on ReadBuilding having reset the record.
void ReadPatches(const CRecordNumbers& n, pugi::xml_node building, SBuildingInfo& r)
{
    int i = 0;
    for (pugi::xml_node patch : Child(building, "patches").children())
    {
        if (patch.type() != pugi::node_element)
            continue;
        // Patches beyond the array's ten places are dropped without a trace line.
        if (i >= SBuildingInfo::MAX_PATCHES)
            break;
        // Takes the index before the next line advances it, so that messages and array agree on
        // the number.
        const CRecordNumbers inPatch = n.Within("patches", i);
        SAnimPatch& p = r.m_aPatches[size_t(i++)];
        p.m_iJob = Symbol(GetXmlText(Child(patch, "job")));
        p.m_byType = uint8_t(Define(GetXmlText(Child(patch, "type"))));
        p.m_byTicks = uint8_t(inPatch.Get(patch, "ticks", 0, U8_HIGH));
        // A slot out of range is moved to the nearest valid one, 12 to 9 for instance, whereas a
        // trigger with such a slot is skipped below.
        p.m_bySlot = uint8_t(std::clamp(Num(patch, "slot"), 0, SBuildingInfo::SLOT_COUNT - 1));
        const int sound = Symbol(GetXmlText(Child(Child(patch, "sound"), "def")));
        // An unknown sound is stored as 0, so that -1 never reaches the record.
        p.m_iSound = sound == -1 ? 0 : sound;
        p.m_bySoundFrame = uint8_t(inPatch.Get(patch, "sound", "frame", 0, U8_HIGH));
        const int random = inPatch.Get(patch, "sound", "random", 0, U8_HIGH);
        // A chance of 0 is read as 100, so leaving the number out does not silence the sound.
        p.m_bySoundRandom = uint8_t(random == 0 ? 100 : random);
    }
    for (pugi::xml_node trigger : Child(building, "triggers").children())
    {
        if (trigger.type() != pugi::node_element)
            continue;
        const int slot = Num(trigger, "slot");
        if (slot < 0 || slot >= SBuildingInfo::SLOT_COUNT)
            continue;
        // A slot holds one trigger: when two elements name the same slot, the later one wins.
        r.m_aiTriggers[size_t(slot)] = Define(GetXmlText(Child(trigger, "job")));
    }
    for (pugi::xml_node anim : Child(building, "animLists").children())
    {
        if (anim.type() == pugi::node_element)
            r.m_AnimLists.push_back(uint8_t(Symbol(GetXmlText(anim))));
    }
}

// Builds one record from its element. The hot spot and the line count must be read before whatever
// depends on them, and the footprint radius comes last because it walks the finished rows. A
// number that does not fit throws and leaves the record half filled, with the table not marked as
// loaded.
void ReadBuilding(pugi::xml_node building, int race, int type, const char* name, SBuildingInfo& r)
{
    const CRecordNumbers n(race, name);
    // The rows are appended further down, so a second element for the same building would add to
    // the first one's rows without this reset.
    r = SBuildingInfo{};
    r.m_cHotSpotX = int8_t(n.Get(building, "iHotSpotX", S8_LOW, S8_HIGH));
    r.m_cHotSpotY = int8_t(n.Get(building, "iHotSpotY", S8_LOW, S8_HIGH));
    r.m_byStone = uint8_t(n.Get(building, "stone", 0, U8_HIGH));
    r.m_byBoards = uint8_t(n.Get(building, "boards", 0, U8_HIGH));
    r.m_byGold = uint8_t(n.Get(building, "gold", 0, U8_HIGH));
    // One row count governs all the bit sets of the building; 32 is the most a record may have.
    const int lines = n.Get(building, "lines", 0, BuildingInfoTable::MAX_LINES);
    r.m_byLines = uint8_t(lines);
    ReadRows(n, building, "buildingPosLines", lines, r.m_BuildingPosLines);
    ReadRows(n, building, "digPosLines", lines, r.m_DigPosLines);
    ReadRows(n, building, "blockPosLines", lines, r.m_BlockPosLines);
    ReadRows(n, building, "repealingPosLines", lines, r.m_RepealingPosLines);
    // For other types the water sets stay empty, and walks over them visit no cell.
    if (IsWaterSideType(type))
    {
        r.m_byWaterSide = 1;
        ReadRows(n, building, "waterPosLines", lines, r.m_WaterPosLines);
        ReadRows(n, building, "waterBlockPosLines", lines, r.m_WaterBlockPosLines);
        ReadRows(n, building, "waterFreePosLines", lines, r.m_WaterFreePosLines);
        // The union is stored so that placing and removing a footprint can cover both sets in one
        // walk, without visiting a shared cell twice.
        for (int i = 0; i < lines; ++i)
            r.m_WaterAndBlockPosLines.push_back(r.m_WaterPosLines[size_t(i)] | r.m_WaterBlockPosLines[size_t(i)]);
    }
    // Two limits apply in turn: a count of 300 does not fit the byte and is refused, while 14 fits
    // and is cut to the ten places there are.
    r.m_byBuilderNumber = ClampCount(n.Get(building, "builderNumber", 0, U8_HIGH), SBuildingInfo::MAX_BUILDERS, "builders", name);
    for (int i = 0; i < r.m_byBuilderNumber; ++i)
    {
        pugi::xml_node b = Child(building, "builderInfo", i);
        const CRecordNumbers inB = n.Within("builderInfo", i);
        r.m_aBuilderInfo[size_t(i)] = {int8_t(inB.Get(b, "xOffset", S8_LOW, S8_HIGH)),
                                       int8_t(inB.Get(b, "yOffset", S8_LOW, S8_HIGH)),
                                       uint8_t(inB.Get(b, "dir", 0, U8_HIGH))};
    }
    r.m_Flag = {int8_t(n.Get(building, "flag", "xOffset", S8_LOW, S8_HIGH)), int8_t(n.Get(building, "flag", "yOffset", S8_LOW, S8_HIGH))};
    r.m_Door = {int8_t(n.Get(building, "door", "xOffset", S8_LOW, S8_HIGH)), int8_t(n.Get(building, "door", "yOffset", S8_LOW, S8_HIGH))};
    r.m_WorkingPos = {int8_t(n.Get(building, "workingpos", "xOffset", S8_LOW, S8_HIGH)), int8_t(n.Get(building, "workingpos", "yOffset", S8_LOW, S8_HIGH))};
    r.m_iMiniFlagX = n.Get(building, "miniflag", "xOffset", S32_LOW, S32_HIGH);
    r.m_iMiniFlagY = n.Get(building, "miniflag", "yOffset", S32_LOW, S32_HIGH);
    r.m_cMinX = int8_t(n.Get(building, "bitBoundingRect", "minX", S8_LOW, S8_HIGH));
    r.m_cMaxX = int8_t(n.Get(building, "bitBoundingRect", "maxX", S8_LOW, S8_HIGH));
    r.m_cMinY = int8_t(n.Get(building, "bitBoundingRect", "minY", S8_LOW, S8_HIGH));
    r.m_cMaxY = int8_t(n.Get(building, "bitBoundingRect", "maxY", S8_LOW, S8_HIGH));
    r.m_byPileNumber = ClampCount(n.Get(building, "pileNumber", 0, U8_HIGH), SBuildingInfo::MAX_PILES, "piles", name);
    for (int i = 0; i < r.m_byPileNumber; ++i)
    {
        pugi::xml_node p = Child(building, "pile", i);
        const CRecordNumbers inP = n.Within("pile", i);
        SPilePlace& place = r.m_aPile[size_t(i)];
        place.m_cX = int8_t(inP.Get(p, "xOffset", S8_LOW, S8_HIGH));
        place.m_cY = int8_t(inP.Get(p, "yOffset", S8_LOW, S8_HIGH));
        const int good = Symbol(GetXmlText(Child(p, "good")));
        // 255 marks a pile whose good is unknown. A plain cast of -1 gives the same, but any other
        // negative result would pass as a real good.
        place.m_byGood = uint8_t(good < 0 ? 255 : good);
        place.m_byType = uint8_t(inP.Get(p, "type", 0, U8_HIGH));
        place.m_byAppearance = uint8_t(inP.Get(p, "appearance", 0, U8_HIGH));
        place.m_byPatch = uint8_t(inP.Get(p, "patch", 0, U8_HIGH));
        place.m_iPixelX = inP.Get(p, "xPixelOffset", S32_LOW, S32_HIGH);
        place.m_iPixelY = inP.Get(p, "yPixelOffset", S32_LOW, S32_HIGH);
    }
    r.m_bySettlerNumber = ClampCount(n.Get(building, "settlerNumber", 0, U8_HIGH), SBuildingInfo::MAX_SETTLERS, "settlers", name);
    // Stays at this marker when no settler is on top. For settlers marked false, true, true the
    // loop ends with one lower settler, two top settlers and 1 as the first top index.
    r.m_byFirstTopSettler = SBuildingInfo::NO_TOP_SETTLER;
    for (int i = 0; i < r.m_bySettlerNumber; ++i)
    {
        pugi::xml_node s = Child(building, "settler", i);
        const CRecordNumbers inS = n.Within("settler", i);
        SSettlerPlace& place = r.m_aSettler[size_t(i)];
        place.m_iX = inS.Get(s, "xOffset", S32_LOW, S32_HIGH);
        place.m_iY = inS.Get(s, "yOffset", S32_LOW, S32_HIGH);
        place.m_byDirection = uint8_t(inS.Get(s, "direction", 0, U8_HIGH));
        // Only the exact text "true" counts; "1" or "True" makes a lower settler.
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
    r.m_byPatchSettlerSlot = uint8_t(n.Get(building, "patchSettlerSlot", 0, U8_HIGH));
    const char* kind = GetXmlText(Child(building, "kind"));
    // Empty text is let through here and goes to the translator like a valid name.
    if (*kind && !IsHouseKind(kind))
        n.Refuse("kind", std::string("\"") + kind + "\" is not a HOUSE_KIND_ name");
    r.m_byKind = uint8_t(Define(kind));
    const char* inhabitant = GetXmlText(Child(building, "inhabitant"));
    // Empty and unknown inhabitants both end as 0, unlike the tool below, whose unknown value is
    // 255.
    const int inhabitantValue = *inhabitant ? Symbol(inhabitant) : 0;
    r.m_byInhabitant = uint8_t(inhabitantValue < 0 ? 0 : inhabitantValue);
    const int tool = Symbol(GetXmlText(Child(building, "tool")));
    r.m_byTool = uint8_t(tool < 0 ? 255 : tool);
    r.m_byProductionDelay = uint8_t(n.Get(building, "productiondelay", 0, U8_HIGH));
    r.m_bySearchType = uint8_t(Define(GetXmlText(Child(building, "searchType"))));
    // Oversized or negative radii are pulled into the spiral's range instead of being refused.
    r.m_iInfluenceRadius = ClampRadius(Num(building, "influenceRadius"));
    r.m_iExplorerRadius = ClampRadius(Num(building, "explorerRadius"));
    r.m_iWorkingAreaRadius = ClampRadius(Num(building, "workingAreaRadius"));
    r.m_iDummyValue = n.Get(building, "dummyValue", S32_LOW, S32_HIGH);
    // The file's value is halved, and when that leaves 0 the costs decide. A file value of 300
    // gives 150 and 600 is held at 255; without a value, 5 stone and 4 boards give 4 * 9 = 36. The
    // cost rule stops at 250.
    const int hitpoints = n.Get(building, "Hitpoints", 0, S32_HIGH) / 2;
    const int fromCosts = std::min(4 * (r.m_byStone + r.m_byBoards + r.m_byGold), 250);
    r.m_byHitpoints = uint8_t(std::clamp(hitpoints == 0 ? fromCosts : hitpoints, 0, 255));
    r.m_byArmor = uint8_t(n.Get(building, "Armor", 0, U8_HIGH));
    ReadPatches(n, building, r);

    int radius = 0;
    // The radius is the hex distance of the farthest building cell from the position, and 0 when
    // the rows are empty.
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
        // Text between the elements is no people and is passed over, as it is one level down.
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

// Fills the records of every known building in the document. A name that is not a building, or
// cells outside the window, cost only that one record, while a number out of range throws and
// stops the load. A building listed twice for one people keeps the later element.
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
        ReadBuilding(building, race, type, name, record);
        // The check needs the hot spot and all rows, so it runs on the finished record, which is
        // then emptied again. Lookups afterwards return default values for it, without a
        // footprint.
        if (!CellsFitWindow(record))
        {
            TraceF("BuildingInfo: cells of %s beyond %d cells of its position, record refused\n", name,
                   MAX_CELL_OFFSET);
            // The list of unknown names therefore also holds known buildings whose record was
            // refused.
            m_UnknownNames.emplace_back(name);
            record = SBuildingInfo{};
        }
    });
}

// Fills the trigger entries of each people. Every field of an entry is assigned, so a trigger
// listed twice keeps nothing of the earlier element.
void BuildingInfoTable::ReadTriggers(const char* text, size_t length)
{
    pugi::xml_document doc;
    ParseDocument(doc, text, length, "BuildingTrigger.xml", TRIGGER_FILE);
    ForEachPeopleElement(doc, [&](int race, pugi::xml_node node) {
        const char* name = GetXmlAttribute(node, "id");
        const int index = Define(name);
        // Index 0 is turned away too, so entry 0 of each people keeps its defaults.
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
        // The slot was replaced by 0 above to stay a valid index; dropping the animation keeps the
        // patch from showing in slot 0, where it was not meant to be. This must come after
        // m_iPatchAnim is read.
        if (slot < 0 || slot >= SBuildingInfo::SLOT_COUNT)
            t.m_iPatchAnim = 0;
        t.m_byType = uint8_t(Define(GetXmlText(Child(node, "type"))));
        t.m_byPatchDuration = uint8_t(Num(patch, "duration"));
        const int patchSound = Symbol(GetXmlText(Child(Child(patch, "sound"), "def")));
        t.m_iPatchSound = patchSound == -1 ? 0 : patchSound;
        const int patchChance = Num(patch, "sound", "random");
        // As with the patches of a building, a chance of 0 stands for 100; the effect's sound
        // below follows the same rule.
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
