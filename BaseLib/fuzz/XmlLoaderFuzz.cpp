// XML text of any shape through the loader glue: a parse error must come
// out as the file exception, and lookups on what was parsed stay safe.

#include "BaseLib/XmlParser.h"

#include "libs/support/VHFileException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// Unsigned, so that adding up any numbers the text holds wraps instead of
// overflowing.
volatile unsigned g_uSum = 0;

void Walk(pugi::xml_node element, int iDepth)
{
    if (iDepth > 8)
        return;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    {
        g_uSum = g_uSum + static_cast<unsigned>(std::atoi(GetXmlText(child)))
                 + static_cast<unsigned>(std::atoi(GetXmlAttribute(child, "id")));
        Walk(GetXmlChild(element, child.name(), 1), iDepth + 1);
        Walk(child, iDepth + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    CXmlParser parser;
    try
    {
        parser.Parse(reinterpret_cast<const char*>(pData), iSize, "fuzz.xml");
    }
    catch (const CVHFileException&)
    {
        return 0;
    }
    Walk(parser.GetRoot(), 0);
    Walk(GetXmlChild(parser.GetRoot(), "none", 3), 0);
    return 0;
}
