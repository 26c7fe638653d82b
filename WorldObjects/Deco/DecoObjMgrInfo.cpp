// Reading the object data: one element per object type under the root of
// GameData\ObjectInfo.xml, its "id" a symbol of the configuration manager.

#include <algorithm>
#include <cstdlib>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/TraceF.h"
#include "BaseLib/XmlParser.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/SpiralTable.h"
#include "libs/support/VHFileException.h"

namespace
{
// Radii count rings of the spiral table; a radius beyond it has no cells
// to count.
constexpr int MAX_RADIUS = CSpiralTable::RING_COUNT - 2;

uint8_t ClampRadius(int radius)
{
    return uint8_t(std::clamp(radius, 0, MAX_RADIUS));
}

SObjectInfo MakeObjectInfo(int type, int blocking, int building, int pingPong)
{
    SObjectInfo info;
    const bool single = DecoType::IsPlant(type) && blocking <= 0;
    if (type == DecoType::SHADOW_HERB)
        building = 1;
    info.m_bySingleCell = single ? 1 : 0;
    info.m_bySingleCellCopy = info.m_bySingleCell;
    info.m_byBlocking = single ? 0 : ClampRadius(blocking);
    info.m_byBlockingRadius = single ? 1 : ClampRadius(blocking);
    info.m_byOuterRadius = ClampRadius(single ? building + 1 : building + std::max(blocking, 0));
    info.m_byPingPong = pingPong != 0 ? 1 : 0;
    return info;
}
}  // namespace

void DecoObjMgr::LoadObjectInfo()
{
    size_t size = 0;
    std::unique_ptr<char[]> text;
    try
    {
        text = LoadXmlFileBuffer(OBJECT_INFO_PATH, size);
    }
    catch (const CVHFileException& error)
    {
        // Without the file there is no object data; the game goes on with
        // every type a plain single-ring object.
        if (error.Cause() != CVHFileException::CAUSE_FILE_NOT_FOUND)
            throw;
        TraceWarningF("%s is missing: every object type is a plain single-ring object", OBJECT_INFO_PATH);
        return;
    }
    LoadObjectInfoText(text.get(), size, *CConfigManager::GetInstance());
}

void DecoObjMgr::LoadObjectInfoText(const char* text, std::size_t length, const IConfigManager& symbols)
{
    CXmlParser parser;
    try
    {
        parser.Parse(text, length, OBJECT_INFO_PATH);
    }
    catch (const CVHFileException&)
    {
        throw CVHFileException(CVHFileException::CAUSE_READ_ERROR, OBJECT_INFO_PATH);
    }
    for (SObjectInfo& info : m_aInfo)
        info = SObjectInfo{};
    for (pugi::xml_node element = parser.GetRoot().first_child(); element; element = element.next_sibling())
    {
        if (element.type() != pugi::node_element)
            continue;
        const int type = symbols.GetDefineValue(GetXmlAttribute(element, "id"));
        if (!DecoType::IsValid(type))
            continue;
        m_aInfo[type] = MakeObjectInfo(type, std::atoi(GetXmlAttribute(element, "blocking")),
                                       std::atoi(GetXmlAttribute(element, "building")),
                                       std::atoi(GetXmlAttribute(element, "pingPong")));
    }
    m_byObjectInfoLoaded = 1;
}
