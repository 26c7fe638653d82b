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
