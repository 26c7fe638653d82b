/*
 * Keeps a static table of vehicle properties, indexed by people and then by type, and fills it in
 * two layers. Init zeroes the table and copies the built-in rows, then overlays single values from
 * the XML file, so a key left empty keeps its built-in value. People and vehicle ids in the file
 * are turned into indexes first, and an id that does not resolve is traced and skipped. The lookup
 * functions hand out addresses inside the table, so a refill changes rows in place under whoever
 * holds one. Before the first Init every row reads as zero.
 */
#include "Units/Vehicle/VehicleInfoMgr.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/DefineTranslator.h"
#include "BaseLib/SymbolTables.h"
#include "BaseLib/XmlParser.h"
#include "libs/support/VHFileException.h"

namespace
{
SVehicleInfo s_aTable[CVehicleInfoMgr::PEOPLE_COUNT][VEHICLE_TYPE_COUNT];
const SVehicleInfo s_NoVehicle{};

// The attribute makes the compiler check the arguments against the format, which a plain variadic
// function would not get.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceToLog(CVehicleInfoMgr::GetTraceLog(), format, args);
    va_end(args);
}

// One built-in row: fields Boards to MaxAmmo; Defined is set on copying.
struct SDefaultRow
{
    // Purely positional, in the field order of SVehicleInfo. In WARSHIP_ROMAN the 13th value, 250,
    // lands in Hitpoints and the last two, 2 and 40, in AmmoGood and MaxAmmo. A field inserted in
    // the struct needs a value at the same place in every row.
    int32_t aValues[22];
};

constexpr SDefaultRow WARSHIP_ROMAN{{5, 1, 2, 1, 10, 4, 8, 1, 2, 6, 8192, 6, 250, 2, 50, 2, 85, 0, 2, 10, 2, 40}};
constexpr SDefaultRow WARSHIP_VIKING{{5, 1, 2, 1, 10, 4, 8, 1, 2, 6, 8192, 6, 250, 2, 50, 3, 85, 0, 2, 10, 0, 0}};
constexpr SDefaultRow WARSHIP_MAYA{{5, 1, 2, 1, 10, 4, 8, 1, 2, 6, 8192, 6, 250, 2, 50, 4, 85, 0, 2, 10, 17, 40}};
constexpr SDefaultRow FERRY{{5, 1, 2, 2, 11, 4, 17, 10, 11, 6, 8192, 6, 75, 2, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr SDefaultRow TRANSPORTSHIP{{5, 1, 2, 3, 11, 4, 26, 19, 20, 6, 16384, 8, 75, 2, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr SDefaultRow CATAPULT_ROMAN{{5, 1, 4, 4, 8, 3, 28, 28, 29, 0, 270336, 8, 125, 2, 50, 2, 85, 92, 5, 28, 2, 40}};
// WalkAction is 0 for the catapults, where the other rows have 6. This row also ends in 0, 0: it
// uses no ammunition good and has no shot limit to count down.
constexpr SDefaultRow CATAPULT_VIKING{{5, 1, 4, 4, 8, 3, 28, 28, 29, 0, 270336, 8, 125, 2, 50, 6, 0, 0, 9, 28, 0, 0}};
constexpr SDefaultRow CATAPULT_MAYA{{5, 1, 4, 4, 8, 3, 28, 28, 29, 0, 270336, 8, 125, 2, 50, 4, 85, 92, 13, 28, 17, 40}};
constexpr SDefaultRow CART{{5, 1, 4, 5, 9, 3, 37, 37, 39, 6, 16384, 8, 75, 2, 0, 0, 0, 0, 0, 0, 0, 0}};

struct SDefaultEntry
{
    int iType;
    int iPeople;
    // Null marks the end of the list; FillDefaults stops there.
    const SDefaultRow* pRow;
};

// Rows shared by several peoples are listed once for each.
constexpr SDefaultEntry DEFAULTS[] = {
    {VEHICLE_WARSHIP, 0, &WARSHIP_ROMAN},       {VEHICLE_WARSHIP, 1, &WARSHIP_VIKING},
    {VEHICLE_WARSHIP, 2, &WARSHIP_MAYA},        {VEHICLE_FERRY, 0, &FERRY},
    {VEHICLE_FERRY, 1, &FERRY},                 {VEHICLE_FERRY, 2, &FERRY},
    {VEHICLE_TRANSPORTSHIP, 0, &TRANSPORTSHIP}, {VEHICLE_TRANSPORTSHIP, 1, &TRANSPORTSHIP},
    {VEHICLE_TRANSPORTSHIP, 2, &TRANSPORTSHIP}, {VEHICLE_WARMACHINE, 0, &CATAPULT_ROMAN},
    {VEHICLE_WARMACHINE, 1, &CATAPULT_VIKING},  {VEHICLE_WARMACHINE, 2, &CATAPULT_MAYA},
    {VEHICLE_CART, 0, &CART},                   {VEHICLE_CART, 1, &CART},
    {VEHICLE_CART, 2, &CART},                   {VEHICLE_NO_VEHICLE, 0, nullptr},
};

// The keys the file may give and the field each one sets, with the range a
// vehicle can play with: health lives in a byte and is never 0 for a living
// vehicle, a step takes at least a tick, the ammunition counter is a byte.
struct SKey
{
    const char* pszName;
    int32_t SVehicleInfo::*pField;
    // For Hitpoints the range applies after ReadVehicle has halved the value, so 511 in the file
    // is the largest number that still passes unchanged, as 255.
    int32_t iMin;
    int32_t iMax;
};

constexpr SKey KEYS[] = {
    {"Boards", &SVehicleInfo::Boards, INT32_MIN, INT32_MAX},
    {"Ironbars", &SVehicleInfo::Ironbars, INT32_MIN, INT32_MAX},
    {"Hitpoints", &SVehicleInfo::Hitpoints, 1, 255},
    {"Armor", &SVehicleInfo::Armor, INT32_MIN, INT32_MAX},
    {"Damage", &SVehicleInfo::Damage, INT32_MIN, INT32_MAX},
    {"ReadyToFireDelay", &SVehicleInfo::ReadyToFireDelay, INT32_MIN, INT32_MAX},
    {"MaxAmmo", &SVehicleInfo::MaxAmmo, 0, 255},
    {"WalkSteps", &SVehicleInfo::WalkSteps, 1, INT32_MAX},
};

// A decimal integer, leading text as the C library reads it; a value past
// 32 bits is taken at the nearest end.
int32_t Decimal(const char* pszText)
{
    // strtoll itself stops at the ends of long long, so the clamp also holds for longer numbers:
    // "3000000000" becomes 2147483647. Text without leading digits gives 0.
    const long long value = std::strtoll(pszText, nullptr, 10);
    return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// A people's id: the translator answers 0 both for RACE_ROMAN and for a
// name it does not know, so the name decides.
int PeopleOf(const char* pszId)
{
    const int people = CDefineTranslator::GetInstance()->Translate(pszId);
    if (people == 0 && std::strcmp(pszId, "RACE_ROMAN") != 0)
        return -1;
    return people;
}

// A vehicle's id must name one of the five types; the configuration's
// vehicle family holds the types alone.
int TypeOf(const IConfigManager& symbols, const char* pszId)
{
    const int type = symbols.GetDefineValue(pszId);
    // The range test relies on the five type ids being consecutive, from war ship to cart.
    if (type < VEHICLE_WARSHIP || type > VEHICLE_CART)
        return -1;
    return type;
}

// Overlays the keys the element gives on a row that already holds values. Defined is not among the
// keys and stays as it was.
void ReadVehicle(pugi::xml_node element, SVehicleInfo& row, const char* pszPeople, const char* pszVehicle)
{
    for (const SKey& key : KEYS)
    {
        const char* text = GetXmlText(GetXmlChild(element, key.pszName, 0));
        // An empty text is not read as 0; the field keeps what the row holds.
        if (!*text)
            continue;
        int32_t value = Decimal(text);
        // The file counts health on a scale twice that of the table: 250 in the file is stored as
        // 125. The built-in rows are already on the table's scale and are not halved. The halving
        // comes before the clamp, so 600 becomes 300 and is then kept as 255, while 1 becomes 0
        // and is raised to 1.
        if (key.pField == &SVehicleInfo::Hitpoints)
            value /= 2;
        const int32_t kept = std::clamp(value, key.iMin, key.iMax);
        // Only a change made by the key's own range is traced. A number Decimal cut down to 32
        // bits passes silently where the key accepts the full range.
        if (kept != value)
            Trace("%s: %s of %s: %s %s taken as %d", CVehicleInfoMgr::VEHICLE_INFO_FILE, pszVehicle, pszPeople,
                  key.pszName, text, int(kept));
        row.*key.pField = kept;
    }
}
}  // namespace

CVehicleInfoMgr& CVehicleInfoMgr::GetInstance()
{
    static CVehicleInfoMgr s_Instance;
    return s_Instance;
}

STraceLog& CVehicleInfoMgr::GetTraceLog()
{
    static STraceLog s_Log;
    return s_Log;
}

// Without bForce only the first call does any work. A forced call starts again from the built-in
// values, which discards earlier file values and changes made through GetVehicleInfoForWrite.
void CVehicleInfoMgr::Init(bool bForce, bool bSkipFile)
{
    if (!bForce && m_bFilled)
        return;
    // Set before the filling: if malformed XML makes ReadFile throw, the built-in rows are already
    // in place and later unforced calls return at once.
    m_bFilled = true;
    FillDefaults();
    if (!bSkipFile)
        ReadFile();
}

void CVehicleInfoMgr::FillDefaults()
{
    // Rows without a default, such as those of people 3 and of type 0, must read as zero after a
    // refill too.
    for (auto& people : s_aTable)
        for (SVehicleInfo& row : people)
            row = SVehicleInfo{};
    for (const SDefaultEntry& entry : DEFAULTS)
    {
        if (!entry.pRow)
            break;
        // The copy below covers 22 values, 88 bytes, and must end exactly where Defined begins.
        // The assertion stops the build if the two layouts drift apart.
        static_assert(sizeof(SDefaultRow) == offsetof(SVehicleInfo, Defined));
        SVehicleInfo& row = s_aTable[entry.iPeople][entry.iType];
        std::memcpy(&row, entry.pRow->aValues, sizeof(entry.pRow->aValues));
        // CreateVehicle refuses a row whose low byte here is 0.
        row.Defined = 1;
    }
}

void CVehicleInfoMgr::ReadFile()
{
    size_t size = 0;
    std::unique_ptr<char[]> text;
    try
    {
        text = LoadXmlFileBuffer(VEHICLE_INFO_FILE, size);
    }
    catch (const CVHFileException&)
    {
        // Without a readable file the built-in values stand.
        return;
    }
    // Outside the try block on purpose of effect: a file that cannot be loaded is tolerated, but
    // one that loads and does not parse throws through Init to its caller.
    ReadFileText(text.get(), size, *CConfigManager::GetInstance());
}

// Parsing finishes before the first row is written, so malformed text leaves the table untouched.
// If two elements name the same people and vehicle, the later one wins key by key.
void CVehicleInfoMgr::ReadFileText(const char* pText, size_t iSize, const IConfigManager& symbols)
{
    CXmlParser parser;
    try
    {
        parser.Parse(pText, iSize, VEHICLE_INFO_FILE);
    }
    catch (const CVHFileException&)
    {
        throw CVHFileException(CVHFileException::CAUSE_READ_ERROR, VEHICLE_INFO_FILE);
    }
    for (pugi::xml_node peopleElement : parser.GetRoot().children())
    {
        if (peopleElement.type() != pugi::node_element)
            continue;
        const char* peopleId = GetXmlAttribute(peopleElement, "id");
        const int people = PeopleOf(peopleId);
        // PeopleOf gives -1 for an unknown name, but the translator may also know names whose
        // value lies beyond the table, hence the upper bound.
        if (people < 0 || people >= PEOPLE_COUNT)
        {
            Trace("%s: people \"%s\" unknown, skipped", VEHICLE_INFO_FILE, peopleId);
            continue;
        }
        for (pugi::xml_node vehicleElement : peopleElement.children())
        {
            if (vehicleElement.type() != pugi::node_element)
                continue;
            const char* vehicleId = GetXmlAttribute(vehicleElement, "id");
            const int type = TypeOf(symbols, vehicleId);
            if (type < 0)
            {
                Trace("%s: vehicle \"%s\" of %s unknown, skipped", VEHICLE_INFO_FILE, vehicleId, peopleId);
                continue;
            }
            ReadVehicle(vehicleElement, s_aTable[people][type], peopleId, vehicleId);
        }
    }
}

const SVehicleInfo& GetVehicleInfo(int iPeople, int iType)
{
    if (iPeople < 0 || iPeople >= CVehicleInfoMgr::PEOPLE_COUNT || iType < 0 || iType >= VEHICLE_TYPE_COUNT)
        return s_NoVehicle;
    return s_aTable[iPeople][iType];
}

// Writes go straight into the shared table, so they affect every vehicle that uses the row, not a
// single one.
SVehicleInfo* GetVehicleInfoForWrite(int iPeople, int iType)
{
    if (iPeople < 0 || iPeople >= CVehicleInfoMgr::PEOPLE_COUNT || iType < 0 || iType >= VEHICLE_TYPE_COUNT)
        return nullptr;
    return &s_aTable[iPeople][iType];
}

void InitVehicleInfo()
{
    CVehicleInfoMgr::GetInstance().Init(false, false);
}
