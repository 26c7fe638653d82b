#include "economy/BuildingSupplyPriority.h"

#include <istream>
#include <ostream>
#include <utility>
#include <vector>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/StaticConfigIntArray.h"

uint32_t CBuildingSupplyPriority::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr const char* SECTION = "BuildingSupplyPriority";

// Which of a key's four values a row uses.
constexpr int COMMON = 0;
constexpr int ROMAN = 1;
constexpr int VIKING = 2;
constexpr int MAYA = 3;

struct SRow
{
    int m_iGood;
    int m_iBuildingType;
    unsigned m_uUsers;  // bit per value: 1 common, 2 Roman, 4 Viking, 8 Maya
    TStaticConfigIntArray<4> m_Var;
};

constexpr unsigned ALL_THREE = 1u << COMMON;
constexpr unsigned EACH = 1u << ROMAN | 1u << VIKING | 1u << MAYA;

SRow s_aRows[] = {
    {10, 22, EACH, {SECTION, "COAL_WEAPONSMITH", {0, 0, 0, 0}}},
    {10, 21, EACH, {SECTION, "COAL_TOOLSMITH", {0, 0, 0, 0}}},
    {10, 20, EACH, {SECTION, "COAL_IRONMELT", {0, 0, 0, 0}}},
    {10, 19, EACH, {SECTION, "COAL_GOLDMELT", {0, 0, 0, 0}}},
    {10, 28, 1u << MAYA, {SECTION, "COAL_AMMOMAKERHUT", {0, 0, 0, 0}}},
    {20, 22, EACH, {SECTION, "IRONBAR_WEAPONSMITH", {0, 0, 0, 0}}},
    {20, 21, EACH, {SECTION, "IRONBAR_TOOLSMITH", {0, 0, 0, 0}}},
    {20, 31, EACH, {SECTION, "IRONBAR_SHIPYARD", {0, 0, 0, 0}}},
    {20, 23, ALL_THREE, {SECTION, "IRONBAR_VEHICLEHALL", {0, 0, 0, 0}}},
    {22, 25, 1u << VIKING, {SECTION, "LOG_CHARCOALMAKER", {0, 0, 0, 0}}},
    {22, 3, 1u << VIKING, {SECTION, "LOG_SAWMILL", {0, 0, 0, 0}}},
    {16, 12, EACH, {SECTION, "GRAIN_ANIMALRANCH", {0, 0, 0, 0}}},
    {16, 13, EACH, {SECTION, "GRAIN_DONKEYFARM", {0, 0, 0, 0}}},
    {16, 9, ALL_THREE, {SECTION, "GRAIN_MILL", {0, 0, 0, 0}}},
    {36, 10, EACH, {SECTION, "WATER_BAKERY", {0, 0, 0, 0}}},
    {36, 12, EACH, {SECTION, "WATER_ANIMALFARM", {0, 0, 0, 0}}},
    {36, 13, EACH, {SECTION, "WATER_DONKEYFARM", {0, 0, 0, 0}}},
    {36, 39, 1u << VIKING, {SECTION, "WATER_MEADMAKERHUT", {0, 0, 0, 0}}},
    {36, 37, 1u << MAYA, {SECTION, "WATER_TEQUILAMAKEHUT", {0, 0, 0, 25}}},
    {9, 17, ALL_THREE, {SECTION, "BREAD_COALMINE", {85, 85, 100, 75}}},
    {9, 16, ALL_THREE, {SECTION, "BREAD_GOLDMINE", {0, 0, 0, 0}}},
    {9, 15, ALL_THREE, {SECTION, "BREAD_IRONMINE", {0, 0, 0, 0}}},
    {9, 18, ALL_THREE, {SECTION, "BREAD_SULFURMINE", {0, 0, 0, 0}}},
    {9, 14, ALL_THREE, {SECTION, "BREAD_STONEMINE", {0, 0, 0, 0}}},
    {24, 17, ALL_THREE, {SECTION, "MEAT_COALMINE", {0, 0, 0, 0}}},
    {24, 16, ALL_THREE, {SECTION, "MEAT_GOLDMINE", {0, 0, 0, 0}}},
    {24, 15, ALL_THREE, {SECTION, "MEAT_IRONMINE", {0, 0, 0, 0}}},
    {24, 18, ALL_THREE, {SECTION, "MEAT_SULFURMINE", {0, 0, 0, 0}}},
    {24, 14, ALL_THREE, {SECTION, "MEAT_STONEMINE", {0, 0, 0, 0}}},
    {11, 17, ALL_THREE, {SECTION, "FISH_COALMINE", {0, 0, 0, 0}}},
    {11, 16, ALL_THREE, {SECTION, "FISH_GOLDMINE", {0, 0, 0, 0}}},
    {11, 15, ALL_THREE, {SECTION, "FISH_IRONMINE", {0, 0, 0, 0}}},
    {11, 18, ALL_THREE, {SECTION, "FISH_SULFURMINE", {0, 0, 0, 0}}},
    {11, 14, ALL_THREE, {SECTION, "FISH_STONEMINE", {0, 0, 0, 0}}},
};

int ClampShare(int64_t share)
{
    return share < 0 ? 0 : share > 100 ? 100 : int(share);
}
}  // namespace

CBuildingSupplyPriority::CBuildingSupplyPriority(int people)
{
    switch (people)
    {
    case 0: SetRomanDefaults(); break;
    case 1: SetVikingDefaults(); break;
    case 2: SetMayaDefaults(); break;
    default: break;
    }
}

namespace
{
// The table as it travels: the building types in ascending order, each
// with its (good, share) pairs in ascending good.
struct SStoredType
{
    int32_t m_iType = 0;
    std::vector<std::pair<int32_t, int32_t>> m_Shares;
};
}  // namespace

template <class TSelf, class TVisitor>
void CBuildingSupplyPriority::Fields(TSelf& self, TVisitor& v)
{
    std::vector<SStoredType> types;
    if constexpr (!TVisitor::LOADING)
        for (const auto& [type, shares] : self.m_Table)
            types.push_back({type, {shares.begin(), shares.end()}});
    v.Version(VERSION);
    v.template Sequence<int32_t>(types, FIELD, [](auto& e, auto& stored) {
        e.Field(stored.m_iType);
        e.template Sequence<int32_t>(stored.m_Shares, FIELD, [](auto& element, auto& share) {
            element.Field(share.first);
            element.Field(share.second);
        });
    });
    // A type or a good stored twice keeps its last entry.
    if constexpr (TVisitor::LOADING)
        for (const SStoredType& stored : types)
            self.m_Table[stored.m_iType] = {stored.m_Shares.begin(), stored.m_Shares.end()};
}

// The sector builds the object in place: the class id is read and passed over.
CBuildingSupplyPriority::CBuildingSupplyPriority(std::istream& stream)
{
    ReadUInt32(stream);
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CBuildingSupplyPriority::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

int CBuildingSupplyPriority::GetConsumersOfGood(int good, SConsumer* pairs, int capacity) const
{
    int count = 0;
    for (const auto& [type, shares] : m_Table)
    {
        if (count >= capacity)
            break;
        const auto found = shares.find(good);
        if (found != shares.end())
            pairs[count++] = {type, found->second};
    }
    return count;
}

void CBuildingSupplyPriority::ChangePriority(int good, int buildingType, int delta)
{
    // A command from a remote machine names any good: only real goods may
    // enter the table.
    if (good < 1 || good > 37)
        return;
    const auto type = m_Table.find(buildingType);
    if (type == m_Table.end())
        return;
    int32_t& share = type->second[good];
    share = ClampShare(int64_t(share) + delta);
}

void CBuildingSupplyPriority::SetCommonDefaults()
{
    SetPeopleDefaults(COMMON);
}

// The common rows take value 0; a people then enters every row it uses,
// the common ones included, with its own value, so that a people's own
// value of a common key holds (the Mayas' bread for the coal mine).
void CBuildingSupplyPriority::SetPeopleDefaults(int value)
{
    const unsigned users = value == COMMON ? ALL_THREE : ALL_THREE | 1u << value;
    for (const SRow& row : s_aRows)
        if (row.m_uUsers & users)
            m_Table[row.m_iBuildingType][row.m_iGood] = row.m_Var[value];
}

void CBuildingSupplyPriority::SetRomanDefaults()
{
    SetCommonDefaults();
    SetPeopleDefaults(ROMAN);
}

void CBuildingSupplyPriority::SetVikingDefaults()
{
    SetCommonDefaults();
    SetPeopleDefaults(VIKING);
}

void CBuildingSupplyPriority::SetMayaDefaults()
{
    SetCommonDefaults();
    SetPeopleDefaults(MAYA);
}
