/*
 * Walks the single value after the kind: 8 bytes in all.
 */
#include "WorldCore/InfoRecords/InfoExchangeInt.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CInfoExchangeInt::VisitFields(CInfoFields& fields)
{
    fields(m_iValue);
}
