/*
 * Hands the stored refusal text to a caller's buffer through a bounded copy.
 */
#include "BaseLib/DataRefusedException.h"

#include "libs/support/TextCopy.h"

bool CDataRefusedException::GetErrorMessage(char* buffer, unsigned size)
{
    TallowkitLib::BoundedCopy(buffer, size, m_Text.c_str());
    return true;
}
