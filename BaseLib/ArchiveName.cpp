#include "BaseLib/ArchiveName.h"

#include <algorithm>

namespace
{
unsigned char FoldAscii(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}
} // namespace

int CompareArchiveNames(std::string_view a, std::string_view b)
{
    const size_t iCommon = std::min(a.size(), b.size());
    for (size_t i = 0; i < iCommon; ++i)
    {
        const unsigned char ua = FoldAscii(a[i]);
        const unsigned char ub = FoldAscii(b[i]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
