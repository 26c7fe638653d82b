// The stored form of an economy sector: version 6 is written; 5 (without
// the share-production switch) and 6 are read.

#include <climits>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/EcoFieldBlocks.h"
#include "economy/EcoSector.h"

namespace
{
// The sector of the reference cell's tile as the tiling numbers it now; a
// cell off the map names no sector.
uint16_t SectorOfCell(int32_t cell)
{
    if (cell < 0 || cell >= g_WorldManager.GetCellCount())
        return 0;
    return g_Tiling.GetEcoSector(cell);
}

// The counts of need queues and waiting lists are signed numbers.
constexpr SFieldRule COUNT = FIELD.InRange(0, INT32_MAX);
}  // namespace

// The sector's own part of the stored form, after the two priorities.
template <class TSelf, class TVisitor>
void CEcoSector::Fields(TSelf& self, TVisitor& v)
{
    int32_t start = START_MARKER;  // read and ignored
    v.Field(start);
    v.Version(VERSION, OLDEST_VERSION);
    v.Field(self.m_iSerial);
    v.Field(self.m_uCellCount);
    // A sector belongs to one of the players 1..8, whose tables it indexes.
    v.Field(self.m_byPlayer, FIELD.InRange(1, 8));
    v.Field(self.m_byReserved);
    // The counters are bytes and 16-bit sums in the stored record.
    auto& sites = self.m_Sites;
    v.template FieldAs<uint8_t>(sites.m_iUrgentSites);
    EcoFields::SignedByte(v, sites.m_iUrgentDiggerSites);
    EcoFields::SignedByte(v, sites.m_iUrgentBuilderSites);
    v.template FieldAs<int16_t>(sites.m_iDiggersReserved);
    v.template FieldAs<int16_t>(sites.m_iBuildersReserved);
    v.template FieldAs<uint8_t>(sites.m_iUrgentBoardSites);
    v.template FieldAs<uint8_t>(sites.m_iUrgentStoneSites);
    v.Field(self.m_byExtraCarrierReserve);
    v.Field(self.m_wCarrierReserve);
    v.Field(self.m_wConversions);
    // The reference cell only carries the id through a store: a reader
    // takes the id of its tile, and both leave it at -1.
    int32_t reference = self.m_iReferenceCell;
    v.Field(reference);
    if constexpr (TVisitor::LOADING)
        self.m_wId = SectorOfCell(reference);
    self.m_iReferenceCell = -1;
    EcoFields::Block(v, self.m_awSettlerCounts);
    EcoFields::Block(v, self.m_awFreeSettlers);
    EcoFields::Block(v, self.m_awPiles);
    for (auto& queue : self.m_aNeeds)
        v.template Sequence<int32_t>(queue, COUNT, [](auto& e, auto& id) { e.template FieldAs<int32_t>(id); });
    EcoFields::Block(v, self.m_awDeliveries);
    EcoFields::Block(v, self.m_acSpecialistOrders);
    EcoFields::Block(v, self.m_acWorkerOrders);
    v.template Sequence<int32_t>(self.m_WaitingLists, COUNT, [](auto& e, auto& list) {
        e.template Sequence<int32_t>(list, COUNT, [](auto& element, auto& id) { element.Field(id); });
    });
    EcoFields::Block(v, self.m_awGoodAmounts);
    EcoFields::Block(v, self.m_awSecondGoodAmounts);
    EcoFields::Block(v, self.m_acSoldierOrders);
    EcoFields::ByteList(v, self.m_WeaponOrders);
    EcoFields::ByteList(v, self.m_WeaponGoods);
    EcoFields::ByteList(v, self.m_WeaponShares);
    v.Field(self.m_byShareProduction, FIELD.Since(6));
    EcoFields::ByteList(v, self.m_ToolOrders);
    EcoFields::ByteList(v, self.m_ToolGoods);
    // The order counts run parallel to their goods: a damaged stream must
    // not leave an order without a good or a good without an order.
    v.CheckRead(self.m_WeaponOrders.size() == self.m_WeaponGoods.size() &&
                self.m_ToolOrders.size() == self.m_ToolGoods.size());
    int32_t end = END_MARKER;  // read and ignored
    v.Field(end);
}

void CEcoSector::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    m_pSupplyPriority->Store(stream);
    m_pTransportPriority->Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

CEcoSector::CEcoSector(std::istream& stream)
{
    m_pSupplyPriority = std::make_unique<CBuildingSupplyPriority>(stream);
    m_pTransportPriority = std::make_unique<CGoodTransportPriority>(stream);
    CFieldReader reader(stream);
    Fields(*this, reader);
}
