/*
 * Hands the visitor the eleven values as one array, so their meaning rests on the index alone.
 */
#include "WorldCore/InfoRecords/ExtendedMenuInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CExtendedMenuInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aiValues);
}
