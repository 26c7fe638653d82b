/*
 * Clears, sizes and writes a record through the same walk, VisitAll, so the three cannot disagree
 * on the fields or their order.
 */
#include "WorldCore/InfoRecords/InfoExchange.h"

void CInfoExchange::Clear()
{
    // The kind goes to zero too, so a kind set before clearing is lost.
    CInfoFields fields(CInfoFields::EMode::CLEAR);
    VisitAll(fields);
}

int CInfoExchange::GetSize() const
{
    CInfoFields fields(CInfoFields::EMode::SIZE);
    VisitAll(fields);
    return fields.GetSize();
}

std::vector<uint8_t> CInfoExchange::GetBytes() const
{
    std::vector<uint8_t> bytes;
    CInfoFields fields(CInfoFields::EMode::WRITE, &bytes);
    VisitAll(fields);
    return bytes;
}

void CInfoExchange::VisitFields(CInfoFields&) {}

void CInfoExchange::VisitAll(CInfoFields& fields) const
{
    // The field operators take non-const references; of the three walks only Clear, itself
    // non-const, changes values through them.
    CInfoExchange& self = const_cast<CInfoExchange&>(*this);
    fields(self.m_iKind);
    self.VisitFields(fields);
}
