#include "BaseLib/ConfigVar.h"

#include <cmath>
#include <limits>

int ConfigFloatToInt(float fValue)
{
    if (std::isnan(fValue))
        return 0;
    const double dValue = std::trunc(static_cast<double>(fValue));
    if (dValue >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (dValue <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(dValue);
}

CConfigIntArrayVar::CConfigIntArrayVar(const int* piValues, uint8_t uCount)
    : CConfigVar(0, CONFIG_KIND_INT_ARRAY, uCount), m_piValues(new int[uCount ? uCount : 1]())
{
    if (piValues)
        for (uint8_t i = 0; i < uCount; ++i)
            m_piValues[i] = piValues[i];
}
