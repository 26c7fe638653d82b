#pragma once
// The root of the published dialog records. The logic writes what a
// dialog, menu or side bar shows into one of these records and hands the
// record to the dialogs inside an interface event; the dialogs only read
// it. A record starts, and after Clear stays, all zero: kind 0.

#include <cstdint>
#include <vector>

#include "WorldCore/InfoRecords/InfoEntries.h"
#include "WorldCore/InfoRecords/InfoFields.h"

class CInfoExchange
{
public:
    CInfoExchange() = default;
    CInfoExchange(const CInfoExchange&) = default;
    CInfoExchange& operator=(const CInfoExchange&) = default;

    // Every field zero, the kind included.
    virtual void Clear();
    // The bytes of the record's fields, the kind included.
    virtual int GetSize() const;
    virtual ~CInfoExchange() = default;

    // The fields in order, little-endian, without gaps: GetSize bytes.
    std::vector<uint8_t> GetBytes() const;

    int32_t m_iKind = 0;

protected:
    // The fields after the kind, in their order; a record of the kind alone
    // has none.
    virtual void VisitFields(CInfoFields& fields);

private:
    // The kind, then the record's own fields. Sizing and writing leave the
    // fields as they are, so the const records may be walked as well.
    void VisitAll(CInfoFields& fields) const;
};
