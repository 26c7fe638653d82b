#include "BaseLib/AsciiCase.h"

#include <algorithm>

std::string FoldAsciiCase(std::string_view s)
{
    std::string sFolded(s);
    for (char& c : sFolded)
        c = FoldAsciiCase(c);
    return sFolded;
}

int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    const size_t iCommon = std::min(a.size(), b.size());
    for (size_t i = 0; i < iCommon; ++i)
    {
        const auto ua = static_cast<unsigned char>(FoldAsciiCase(a[i]));
        const auto ub = static_cast<unsigned char>(FoldAsciiCase(b[i]));
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
