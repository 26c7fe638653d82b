/*
 * Starts a game on a map built as text, works out which marketplace is which, then pushes trade
 * orders as player commands and reads the result back from the piles. StartMarketplaceGame has to
 * come first: it sets the two ids that OrderTrade sends and the goods counts that RunUntil
 * compares after each tick.
 */
#include "logic/tests/MarketplacePairFixture.h"

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/TradingBuildingRole.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/WorldGoods.h"

#include <utility>

std::string MarketplacePairFixture::MapSource(const std::string& extraBuildings)
{
    // The extra lines are spliced in directly before the first settler line, so non-empty text
    // must end with a newline.
    return R"(
size 64
players 1
fill ground 16
rect owner 2 2 61 40 1
player 1 roman 10 10 "A"
setup 0 "s" human:0
building 10 10 48 1 manned 2 1 0 0 0 0 0 0 0
building 20 20 33 1
building 44 20 33 1
)" + extraBuildings +
           R"(settler 30 28 60 1
settler 14 14 1 1
settler 15 14 1 1
settler 16 14 1 1
settler 17 14 1 1
pile 24 12 7 8 anywhere
pile 26 12 7 8 anywhere
pile 28 12 7 8 anywhere
)";
}

void MarketplacePairFixture::StartMarketplaceGame(const std::string& name, const std::string& source)
{
    m_iSource = m_iTarget = 0;
    ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap(name, source)));
    // The first marketplace found becomes the source and a later one the target, so a non-zero
    // target proves that two exist.
    for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        if (const CBuilding* b = GetBuilding(id); b && b->GetType() == MARKETPLACE)
            (m_iSource == 0 ? m_iSource : m_iTarget) = id;
    ASSERT_NE(m_iTarget, 0);
    // Ids need not follow map position, so the smaller x decides: 20 is the source, 44 the target.
    if (GetBuilding(m_iSource)->GetX() > GetBuilding(m_iTarget)->GetX())
        std::swap(m_iSource, m_iTarget);
    m_Goods = Goods();
}

void MarketplacePairFixture::Send(uint32_t type, int32_t first, int32_t second)
{
    ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(type, first, second, PLAYER)));
}

void MarketplacePairFixture::OrderTrade(int amount)
{
    Send(PlayerCommand::SET_TRADE_DESTINATION, m_iSource, m_iTarget);
    Send(PlayerCommand::CHANGE_TRADE_AMOUNT, PlayerCommand::Pack(m_iSource, BOARD), amount);
}

int MarketplacePairFixture::OnPiles(int building)
{
    int goods = 0;
    for (uint16_t id : CTradingBuildingRole::Of(building)->GetPiles())
        if (const CPile* pile = PileMgr::GetPile(id); pile && pile->GetGood() == BOARD)
            goods += pile->GetAmount();
    return goods;
}

std::vector<int> MarketplacePairFixture::Goods() { return CountWorldGoods(); }
