/*
 * Keeps a sector's service order as one place number per good, where 1 is served first and 0 means
 * not listed. A new object clears all places and fills them from its people's configured table,
 * while a loaded one reads them from the stream in the layout that Store writes. GetOrder turns
 * the places into a list of goods, and MoveGood changes places by shifting or swapping. Moves rely
 * on the listed goods holding the places 1 to the listed count without gaps or duplicates, and
 * they preserve that state.
 */
#include "economy/GoodTransportPriority.h"

#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/StaticConfigVarInt.h"
#include "economy/EcoFieldBlocks.h"

uint32_t CGoodTransportPriority::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr const char* SECTION = "TransportPriority";

// One configured place: the good and its variable.
struct SPlace
{
    int m_iGood;
    CStaticConfigVarInt m_Var;
};

// The default places per people; a good without a key is not served.
SPlace s_aRoman[] = {
    {2, {SECTION, "ROMAN_AMMO", 7}},      {3, {SECTION, "ROMAN_ARMOR", 28}},    {4, {SECTION, "ROMAN_AXE", 25}},
    {7, {SECTION, "ROMAN_BOARD", 3}},     {8, {SECTION, "ROMAN_BOW", 23}},      {9, {SECTION, "ROMAN_BREAD", 21}},
    {10, {SECTION, "ROMAN_COAL", 12}},    {11, {SECTION, "ROMAN_FISH", 22}},    {12, {SECTION, "ROMAN_FLOUR", 20}},
    {14, {SECTION, "ROMAN_GOLDBAR", 15}}, {15, {SECTION, "ROMAN_GOLDORE", 11}}, {16, {SECTION, "ROMAN_GRAIN", 19}},
    {18, {SECTION, "ROMAN_HAMMER", 16}},  {20, {SECTION, "ROMAN_IRONBAR", 14}}, {21, {SECTION, "ROMAN_IRONORE", 10}},
    {22, {SECTION, "ROMAN_LOG", 1}},      {24, {SECTION, "ROMAN_MEAT", 9}},     {25, {SECTION, "ROMAN_PICKAXE", 6}},
    {27, {SECTION, "ROMAN_ROD", 8}},      {28, {SECTION, "ROMAN_SAW", 5}},      {29, {SECTION, "ROMAN_SCYTHE", 17}},
    {30, {SECTION, "ROMAN_SHEEP", 27}},   {31, {SECTION, "ROMAN_SHOVEL", 4}},   {32, {SECTION, "ROMAN_STONE", 2}},
    {33, {SECTION, "ROMAN_SULFUR", 13}},  {34, {SECTION, "ROMAN_SWORD", 24}},   {36, {SECTION, "ROMAN_WATER", 18}},
    {37, {SECTION, "ROMAN_WINE", 26}},
};
SPlace s_aViking[] = {
    {3, {SECTION, "VIKING_ARMOR", 28}},    {4, {SECTION, "VIKING_AXE", 26}},     {5, {SECTION, "VIKING_BATTLEAXE", 7}},
    {7, {SECTION, "VIKING_BOARD", 3}},     {8, {SECTION, "VIKING_BOW", 24}},     {9, {SECTION, "VIKING_BREAD", 21}},
    {10, {SECTION, "VIKING_COAL", 12}},    {11, {SECTION, "VIKING_FISH", 22}},   {12, {SECTION, "VIKING_FLOUR", 20}},
    {14, {SECTION, "VIKING_GOLDBAR", 15}}, {15, {SECTION, "VIKING_GOLDORE", 11}}, {16, {SECTION, "VIKING_GRAIN", 19}},
    {18, {SECTION, "VIKING_HAMMER", 16}},  {19, {SECTION, "VIKING_HONEY", 27}},  {20, {SECTION, "VIKING_IRONBAR", 14}},
    {21, {SECTION, "VIKING_IRONORE", 10}}, {22, {SECTION, "VIKING_LOG", 1}},     {23, {SECTION, "VIKING_MEAD", 29}},
    {24, {SECTION, "VIKING_MEAT", 9}},     {25, {SECTION, "VIKING_PICKAXE", 6}}, {26, {SECTION, "VIKING_PIG", 23}},
    {27, {SECTION, "VIKING_ROD", 8}},      {28, {SECTION, "VIKING_SAW", 5}},     {29, {SECTION, "VIKING_SCYTHE", 17}},
    {31, {SECTION, "VIKING_SHOVEL", 4}},   {32, {SECTION, "VIKING_STONE", 2}},   {33, {SECTION, "VIKING_SULFUR", 13}},
    {34, {SECTION, "VIKING_SWORD", 25}},   {36, {SECTION, "VIKING_WATER", 18}},
};
SPlace s_aMaya[] = {
    {1, {SECTION, "MAYA_AGAVE", 27}},    {3, {SECTION, "MAYA_ARMOR", 30}},     {4, {SECTION, "MAYA_AXE", 25}},
    {6, {SECTION, "MAYA_BLOWGUN", 24}},  {7, {SECTION, "MAYA_BOARD", 3}},      {8, {SECTION, "MAYA_BOW", 22}},
    {9, {SECTION, "MAYA_BREAD", 20}},    {10, {SECTION, "MAYA_COAL", 11}},     {11, {SECTION, "MAYA_FISH", 21}},
    {12, {SECTION, "MAYA_FLOUR", 19}},   {13, {SECTION, "MAYA_GOAT", 29}},     {14, {SECTION, "MAYA_GOLDBAR", 14}},
    {15, {SECTION, "MAYA_GOLDORE", 10}}, {16, {SECTION, "MAYA_GRAIN", 18}},    {17, {SECTION, "MAYA_GUNPOWDER", 28}},
    {18, {SECTION, "MAYA_HAMMER", 15}},  {20, {SECTION, "MAYA_IRONBAR", 13}},  {21, {SECTION, "MAYA_IRONORE", 9}},
    {22, {SECTION, "MAYA_LOG", 1}},      {24, {SECTION, "MAYA_MEAT", 8}},      {25, {SECTION, "MAYA_PICKAXE", 6}},
    {27, {SECTION, "MAYA_ROD", 7}},      {28, {SECTION, "MAYA_SAW", 5}},       {29, {SECTION, "MAYA_SCYTHE", 16}},
    {31, {SECTION, "MAYA_SHOVEL", 4}},   {32, {SECTION, "MAYA_STONE", 2}},     {33, {SECTION, "MAYA_SULFUR", 12}},
    {35, {SECTION, "MAYA_TEQUILA", 26}}, {36, {SECTION, "MAYA_WATER", 17}},
    {34, {SECTION, "MAYA_SWORD", 23}},
};
}  // namespace

CGoodTransportPriority::CGoodTransportPriority(int people)
{
    SetDefaults(people);
}

// One field list serves both directions: the reader passes a mutable object and the writer a const
// one. The order of the calls is the stored layout, so changing it changes the saved format.
template <class TSelf, class TVisitor>
void CGoodTransportPriority::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_bValid);
    v.Field(self.m_iListedCount);
    EcoFields::Block(v, self.m_awPositions);
}

// The sector builds the object in place: the class id is read and passed over.
CGoodTransportPriority::CGoodTransportPriority(std::istream& stream)
{
    // The id must still be consumed although its value is not needed, or the reader would take it
    // for the version.
    ReadUInt32(stream);
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CGoodTransportPriority::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

namespace
{
// Writes only the goods that have a row, so the caller must clear the array first. The variables
// are read at this moment, and the result is the number of rows, which becomes the listed count.
template <size_t N>
int Apply(const SPlace (&places)[N], std::array<uint16_t, GOOD_COUNT>& positions)
{
    for (const SPlace& place : places)
        positions[size_t(place.m_iGood)] = uint16_t(place.m_Var.GetInt());
    return int(N);
}
}  // namespace

void CGoodTransportPriority::SetRomanDefaults()
{
    m_iListedCount = Apply(s_aRoman, m_awPositions);
}

void CGoodTransportPriority::SetVikingDefaults()
{
    m_iListedCount = Apply(s_aViking, m_awPositions);
}

void CGoodTransportPriority::SetMayaDefaults()
{
    m_iListedCount = Apply(s_aMaya, m_awPositions);
}

void CGoodTransportPriority::SetDefaults(int people)
{
    // Clearing comes first because the tables skip some goods, whose places must be 0. An unknown
    // people keeps this empty list and is still marked valid.
    m_awPositions.fill(0);
    m_iListedCount = 0;
    switch (people)
    {
    case 0: SetRomanDefaults(); break;
    case 1: SetVikingDefaults(); break;
    case 2: SetMayaDefaults(); break;
    default: break;
    }
    m_bValid = true;
}

int CGoodTransportPriority::GetOrder(int32_t* order, int capacity) const
{
    const int count = m_iListedCount < capacity ? m_iListedCount : capacity;
    // Starting at 0 with a strict comparison below keeps unlisted goods out of the order.
    int previous = 0;
    for (int i = 0; i < count; ++i)
    {
        int best = -1;
        // Each pass finds the smallest place above the previous one. With the Roman defaults the
        // passes find good 22 at place 1, good 32 at place 2 and good 7 at place 3. If two goods
        // share a place, the higher good number is taken and the other is passed over.
        for (int good = 0; good < GOOD_COUNT; ++good)
        {
            const int position = m_awPositions[size_t(good)];
            if (position > previous && (best < 0 || position <= m_awPositions[size_t(best)]))
                best = good;
        }
        if (best < 0)
            continue;
        order[i] = best;
        previous = m_awPositions[size_t(best)];
    }
    // A negative capacity or loaded count skips the loop and is reported as 0.
    return count < 0 ? 0 : count;
}

// A good at place 0 is not in the list: moving it would give two goods one
// place or drop a listed good out of the list, so it stays where it is.
void CGoodTransportPriority::MoveGood(int good, int delta)
{
    if (good < 1 || good > GOOD_COUNT - 1)
        return;
    const int p = m_awPositions[size_t(good)];
    if (p == 0)
        return;
    // MOVE_TO_TOP is 0, so a delta of 0 is a command and not a move by nothing; it has to be
    // handled before the sum below.
    if (delta == MOVE_TO_TOP)
    {
        // Only places ahead of the good move back by one. From place 3, the goods at 1 and 2 go to
        // 2 and 3, which frees place 1; unlisted goods keep their 0.
        for (uint16_t& position : m_awPositions)
            if (position != 0 && position < p)
                ++position;
        m_awPositions[size_t(good)] = 1;
        return;
    }
    if (delta == MOVE_TO_BOTTOM)
    {
        // Everything behind the good closes up by one, which frees the last place. Unlisted goods
        // need no test here, since 0 is never above p.
        for (uint16_t& position : m_awPositions)
            if (position > p)
                --position;
        m_awPositions[size_t(good)] = uint16_t(m_iListedCount);
        return;
    }
    // Any other delta swaps two goods and leaves those between alone: from place 5 with delta -2,
    // the good trades places with the holder of 3, and place 4 is untouched. A target past the end
    // matches no good and changes nothing.
    const int target = p + delta;
    for (int other = 0; other < GOOD_COUNT; ++other)
    {
        if (m_awPositions[size_t(other)] != target)
            continue;
        // Good 0 has no row and so sits at place 0. Moving the first good up by one gives target
        // 0, the scan meets good 0 first, and the move ends here without a change.
        if (other != 0)
        {
            m_awPositions[size_t(other)] = uint16_t(p);
            m_awPositions[size_t(good)] = uint16_t(target);
        }
        return;
    }
}
