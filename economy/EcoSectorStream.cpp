// The stored form of an economy sector: version 6 is written; 5 (without
// the share-production switch) and 6 are read.

#include <istream>
#include <ostream>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "MapObjects/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/EcoSector.h"

namespace
{
template <class T, size_t N>
void WriteBlock(std::ostream& stream, const std::array<T, N>& values)
{
    WriteUInt32(stream, sizeof(T));
    WriteUInt32(stream, N);
    for (T value : values)
        WriteInteger(stream, value);
}

// Keeps the first N elements of a longer block; a shorter one leaves the
// rest 0.
template <class T, size_t N>
void ReadBlock(std::istream& stream, std::array<T, N>& values)
{
    ReadUInt32(stream);  // element width
    const uint32_t count = ReadUInt32(stream);
    values.fill(0);
    for (uint32_t i = 0; i < count; ++i)
    {
        T value;
        if constexpr (sizeof(T) == 1)
            value = T(ReadInt8(stream));
        else
            value = T(ReadUInt16(stream));
        if (i < N)
            values[i] = value;
    }
}

void WriteByteList(std::ostream& stream, const std::vector<uint8_t>& list)
{
    WriteInteger(stream, int8_t(uint8_t(list.size())));
    for (uint8_t value : list)
        WriteInteger(stream, int8_t(value));
}

// The length was written as a signed byte: a list of 128 or more entries
// cannot be told from a damaged one, and the lists hold a few goods.
std::vector<uint8_t> ReadByteList(std::istream& stream)
{
    const int32_t length = ReadInt32(stream);
    if (length < 0 || length > 127)
        throw CKZInvalidMapException();
    std::vector<uint8_t> list(static_cast<size_t>(length));
    for (uint8_t& value : list)
        value = ReadUInt8(stream);
    return list;
}

int32_t ReadCount(std::istream& stream)
{
    const int32_t count = ReadInt32(stream);
    if (count < 0)
        throw CKZInvalidMapException();
    return count;
}

// The sector of the reference cell's tile as the tiling numbers it now; a
// cell off the map names no sector.
uint16_t SectorOfCell(int32_t cell)
{
    if (cell < 0 || cell >= g_WorldManager.GetCellCount())
        return 0;
    return g_Tiling.GetEcoSector(cell);
}
}  // namespace

void CEcoSector::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    m_pSupplyPriority->Store(stream);
    m_pTransportPriority->Store(stream);
    WriteInt32(stream, START_MARKER);
    WriteUInt32(stream, VERSION);
    WriteInt32(stream, m_iSerial);
    WriteUInt32(stream, m_uCellCount);
    WriteInteger(stream, m_byPlayer);
    WriteInteger(stream, m_byReserved);
    // The counters are bytes and 16-bit sums in the stored record.
    WriteInteger(stream, uint8_t(m_Sites.m_iUrgentSites));
    WriteInteger(stream, int8_t(m_Sites.m_iUrgentDiggerSites));
    WriteInteger(stream, int8_t(m_Sites.m_iUrgentBuilderSites));
    WriteInt16(stream, int16_t(m_Sites.m_iDiggersReserved));
    WriteInt16(stream, int16_t(m_Sites.m_iBuildersReserved));
    WriteInteger(stream, uint8_t(m_Sites.m_iUrgentBoardSites));
    WriteInteger(stream, uint8_t(m_Sites.m_iUrgentStoneSites));
    WriteInteger(stream, m_byExtraCarrierReserve);
    WriteUInt16(stream, m_wCarrierReserve);
    WriteUInt16(stream, m_wConversions);
    WriteInt32(stream, m_iReferenceCell);
    // The reference cell only carries the id through a store.
    m_iReferenceCell = -1;
    WriteBlock(stream, m_awSettlerCounts);
    WriteBlock(stream, m_awFreeSettlers);
    WriteBlock(stream, m_awPiles);
    for (const std::vector<uint16_t>& queue : m_aNeeds)
    {
        WriteInt32(stream, int32_t(queue.size()));
        for (uint16_t id : queue)
            WriteInteger(stream, id);
    }
    WriteBlock(stream, m_awDeliveries);
    WriteBlock(stream, m_acSpecialistOrders);
    WriteBlock(stream, m_acWorkerOrders);
    WriteInt32(stream, int32_t(m_WaitingLists.size()));
    for (const std::vector<uint16_t>& list : m_WaitingLists)
    {
        WriteInt32(stream, int32_t(list.size()));
        for (uint16_t id : list)
            WriteUInt16(stream, id);
    }
    WriteBlock(stream, m_awGoodAmounts);
    WriteBlock(stream, m_awSecondGoodAmounts);
    WriteBlock(stream, m_acSoldierOrders);
    WriteByteList(stream, m_WeaponOrders);
    WriteByteList(stream, m_WeaponGoods);
    WriteByteList(stream, m_WeaponShares);
    WriteInteger(stream, m_byShareProduction);
    WriteByteList(stream, m_ToolOrders);
    WriteByteList(stream, m_ToolGoods);
    WriteInt32(stream, END_MARKER);
}

CEcoSector::CEcoSector(std::istream& stream)
{
    m_pSupplyPriority = std::make_unique<CBuildingSupplyPriority>(stream);
    m_pTransportPriority = std::make_unique<CGoodTransportPriority>(stream);
    ReadInt32(stream);  // start marker
    const uint32_t version = ReadUInt32(stream);
    if (version != 5 && version != 6)
        throw CKZInvalidMapException();
    LoadFields(stream, version);
}

void CEcoSector::LoadFields(std::istream& stream, uint32_t version)
{
    m_iSerial = ReadInt32(stream);
    m_uCellCount = ReadUInt32(stream);
    m_byPlayer = ReadUInt8(stream);
    m_byReserved = ReadUInt8(stream);
    m_Sites.m_iUrgentSites = ReadUInt8(stream);
    m_Sites.m_iUrgentDiggerSites = ReadUInt8(stream);
    m_Sites.m_iUrgentBuilderSites = ReadUInt8(stream);
    m_Sites.m_iDiggersReserved = ReadInt16(stream);
    m_Sites.m_iBuildersReserved = ReadInt16(stream);
    m_Sites.m_iUrgentBoardSites = ReadUInt8(stream);
    m_Sites.m_iUrgentStoneSites = ReadUInt8(stream);
    m_byExtraCarrierReserve = ReadUInt8(stream);
    m_wCarrierReserve = ReadUInt16(stream);
    m_wConversions = ReadUInt16(stream);
    const int32_t reference = ReadInt32(stream);
    m_wId = SectorOfCell(reference);
    m_iReferenceCell = -1;
    ReadBlock(stream, m_awSettlerCounts);
    ReadBlock(stream, m_awFreeSettlers);
    ReadBlock(stream, m_awPiles);
    for (std::vector<uint16_t>& queue : m_aNeeds)
    {
        const int32_t count = ReadCount(stream);
        for (int32_t i = 0; i < count; ++i)
            queue.push_back(uint16_t(ReadInt32(stream)));
    }
    ReadBlock(stream, m_awDeliveries);
    ReadBlock(stream, m_acSpecialistOrders);
    ReadBlock(stream, m_acWorkerOrders);
    const int32_t lists = ReadCount(stream);
    for (int32_t l = 0; l < lists; ++l)
    {
        std::vector<uint16_t> list;
        const int32_t length = ReadCount(stream);
        for (int32_t i = 0; i < length; ++i)
            list.push_back(ReadUInt16(stream));
        m_WaitingLists.push_back(std::move(list));
    }
    ReadBlock(stream, m_awGoodAmounts);
    ReadBlock(stream, m_awSecondGoodAmounts);
    ReadBlock(stream, m_acSoldierOrders);
    m_WeaponOrders = ReadByteList(stream);
    m_WeaponGoods = ReadByteList(stream);
    m_WeaponShares = ReadByteList(stream);
    m_byShareProduction = version >= 6 ? ReadUInt8(stream) : 0;
    m_ToolOrders = ReadByteList(stream);
    m_ToolGoods = ReadByteList(stream);
    // The order counts run parallel to their goods: a damaged stream must
    // not leave an order without a good or a good without an order.
    if (m_WeaponOrders.size() != m_WeaponGoods.size() || m_ToolOrders.size() != m_ToolGoods.size())
        throw CKZInvalidMapException();
    ReadInt32(stream);  // end marker
}
