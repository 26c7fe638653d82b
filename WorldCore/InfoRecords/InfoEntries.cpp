/*
 * Gives each shared entry its field order, so that a record's arrays of entries are walked entry
 * by entry.
 */
#include "WorldCore/InfoRecords/InfoEntries.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void SInfoPair::VisitFields(CInfoFields& fields)
{
    fields(m_byGood);
    fields(m_byAmount);
}

void SInfoSignedPair::VisitFields(CInfoFields& fields)
{
    // Negative values keep their bit pattern: a good of -5 is written as the byte 251.
    fields(m_cGood);
    fields(m_cAmount);
}

void SInfoUnitGroup::VisitFields(CInfoFields& fields)
{
    fields(m_iHealth);
    fields(m_iMissingHealth);
    fields(m_iCount);
}

void SInfoMenuEntry::VisitFields(CInfoFields& fields)
{
    fields(m_iBuildingType);
    fields(m_iFinished);
    fields(m_iSites);
    // Three cost bytes after three 32-bit values make 15 bytes an entry, whatever padding it has
    // in memory.
    fields(m_abyCosts);
}
