/*
 * Maps text numbers to the key names under which CTextMsgHandler looks up a warning's
 * classification. GetTextKeys hands out the whole table and GetTextIdName searches it for one
 * number; both return static data that the caller must not free.
 */
#include "logic/TextKeys.h"

#include "logic/IStringEngine.h"

namespace
{
constexpr STextKey TEXT_KEYS[] = {
    {1272, "GUI_WARN_GEOLOGIST_SIGN_194", true},
    {1273, "GUI_WARN_GEOLOGIST_SIGN_197", true},
    {1274, "GUI_WARN_GEOLOGIST_SIGN_200", true},
    {1275, "GUI_WARN_GEOLOGIST_SIGN_203", true},
    {1276, "GUI_WARN_GEOLOGIST_SIGN_206", true},
    {1598, "GUI_SYS_WAIT_FOR_PLAYER", false},
    {1785, "GUI_WARN_ATTACK_UNIT", true},
    {1787, "GUI_WARN_ATTACK_BUILD", true},
    {1790, "GUI_WARN_NO_AXE", true},
    {1791, "GUI_WARN_NO_HAMMER", true},
    {1792, "GUI_WARN_NO_PICKAXE", true},
    {1793, "GUI_WARN_NO_ROD", true},
    {1794, "GUI_WARN_NO_SAW", true},
    {1795, "GUI_WARN_NO_SCYTHE", true},
    {1796, "GUI_WARN_NO_FREE_CARRIER", true},
    {1797, "GUI_WARN_NO_SHOVEL", true},
    {1798, "GUI_WARN_TOWER_NO_SOLDIER", true},
    {1799, "GUI_WARN_BUILDING_CAPTURED", true},
    {1807, "GUI_WARN_BUILDING_DESTROYED", true},
    {1880, "GUI_WARN_NO_STONE_NEAR", true},
    {1888, "GUI_WARN_BUILDING_THREATENED", true},
    {1891, "GUI_WARN_NO_TREE_NEAR", true},
};
}  // namespace

std::span<const STextKey> GetTextKeys()
{
    return TEXT_KEYS;
}

// A negative number cast to unsigned lies above the highest text and gives "<INVALID>". Number
// 1785 gives GUI_WARN_ATTACK_UNIT, while 1786 has no row and gives "", which
// CTextMsgHandler::FilterWarning treats as a refusal.
const char* GetTextIdName(unsigned number)
{
    if (number > unsigned(IStringEngine::HIGHEST_TEXT))
        return "<INVALID>";
    for (const STextKey& key : TEXT_KEYS)
        if (unsigned(key.m_iNumber) == number)
            return key.m_pszKey;
    return "";
}
