#include "BaseLib/ConfigIntArrayVar.h"

CConfigIntArrayVar::CConfigIntArrayVar(const int* piValues, uint8_t uCount)
    : CConfigVar(0, CONFIG_KIND_INT_ARRAY, uCount), m_piValues(new int[uCount ? uCount : 1]())
{
    if (piValues)
        for (uint8_t i = 0; i < uCount; ++i)
            m_piValues[i] = piValues[i];
}
