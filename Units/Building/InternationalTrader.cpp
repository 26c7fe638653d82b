/*
 * Records which goods the ports and marketplaces of each player offer or accept, and pairs such
 * buildings for exchange. All data sits in one static table; a trader object itself holds little
 * more than the player it serves. A building must be added before its goods can get a state.
 * ConnectTradingBuilding then reads those states, checks the relations in both directions and lets
 * FindPartner choose the other side. After Load, DropStrayRecords has to run once the buildings
 * exist.
 */
#include "Units/Building/InternationalTrader.h"

#include <algorithm>

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/PlayerTables.h"

namespace
{
// Entity ids are 16-bit: no list can hold more buildings.
constexpr uint32_t MAX_RECORDS = 65535;
constexpr int RELATIONS = PLAYER_TABLE_SIZE;

// m_bExists and m_vSlots change together: without a table the slots are empty. m_iPlayers outlives
// Reset() and sizes the next table.
struct STradeTable
{
    std::vector<SPlayerTradeRecord> m_vSlots;
    bool m_bExists = false;
    int m_iPlayers = MAX_PLAYERS;
};

STradeTable& Table()
{
    static STradeTable table;
    return table;
}

// Null without a table or for a number outside it, so callers may pass an unchecked player. Reset
// makes the pointer stale.
SPlayerTradeRecord* Slot(int player)
{
    STradeTable& t = Table();
    return t.m_bExists && player >= 0 && player < int(t.m_vSlots.size()) ? &t.m_vSlots[size_t(player)] : nullptr;
}

// A template, so that a const record yields a const list. Types other than the two give null,
// which must be checked unless the type is known.
template <class TRecord>
auto* ListOf(TRecord& record, int type)
{
    return type == CInternationalTrader::PORT          ? &record.m_vPorts
           : type == CInternationalTrader::MARKETPLACE ? &record.m_vMarketplaces
                                                       : nullptr;
}

// Searches the list of the given player, not of the building's owner. The result points into a
// vector, so adding or removing a building can invalidate it.
SBuildingTradeRecord* FindRecord(int player, const CBuilding& building)
{
    SPlayerTradeRecord* slot = Slot(player);
    auto* list = slot ? ListOf(*slot, building.GetType()) : nullptr;
    if (!list)
        return nullptr;
    const auto it = std::find_if(list->begin(), list->end(), [&building](const SBuildingTradeRecord& r) {
        return r.m_iBuildingId == building.GetId();
    });
    return it != list->end() ? &*it : nullptr;
}

bool IsGood(int good) { return good >= 0 && good < CInternationalTrader::GOODS; }

// The pairs of the list whose good is in the state, record by record and
// good by good.
void AppendOffers(const SBuildingTradeRecord& record, int state, std::vector<STradeOffer>& offers)
{
    for (int good = 0; good < CInternationalTrader::GOODS; ++good)
        if (record.m_aGoods[size_t(good)].m_iState == state)
            offers.push_back({record.m_iBuildingId, good});
}

std::vector<STradeOffer> Offers(const SPlayerTradeRecord& player, int type, int state)
{
    std::vector<STradeOffer> offers;
    if (const auto* list = ListOf(player, type))
        for (const SBuildingTradeRecord& record : *list)
            AppendOffers(record, state, offers);
    return offers;
}

// The first of the player's buildings of the type that accepts the good.
int FindAcceptingBuilding(const SPlayerTradeRecord& player, int type, int good)
{
    const auto* list = ListOf(player, type);
    if (!list || !IsGood(good))
        return 0;
    for (const SBuildingTradeRecord& record : *list)
        if (record.m_aGoods[size_t(good)].m_iState == CInternationalTrader::ACCEPTED)
            return record.m_iBuildingId;
    return 0;
}

bool Accepts(int player, int type, int good)
{
    const SPlayerTradeRecord* slot = Slot(player);
    return slot && FindAcceptingBuilding(*slot, type, good) != 0;
}

// Ports are judged by their work area, other buildings by their flag. AreBuildingsConnected
// compares types first, so like is measured against like.
int32_t WalkSectorOf(const CBuilding& building)
{
    const int32_t pos = building.GetType() == CInternationalTrader::PORT ? building.GetWorkAreaPos() : building.GetFlagPos();
    return SettlerWorld::GetWalkSector(pos);
}

// Lowest byte first, whatever the machine's own order: 312 is 0x138 and becomes 0x38, 0x01, 0, 0.
// Negative numbers keep their bit pattern.
void Put32(uint8_t* p, int32_t value)
{
    const auto v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

int32_t Get32(const uint8_t* p)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return int32_t(v);
}

// A record has 8 bytes of head and 8 per good: good 37 starts at 8 + 8 * 37 = 304 and ends at 312,
// which is RECORD_BYTES. ReadRecords depends on the same offsets.
void WriteRecords(IKZChunk& chunk, const std::vector<SBuildingTradeRecord>& list)
{
    chunk.WriteInt(uint32_t(list.size()));
    for (const SBuildingTradeRecord& record : list)
    {
        std::array<uint8_t, CInternationalTrader::RECORD_BYTES> bytes{};
        Put32(&bytes[0], record.m_iBuildingId);
        Put32(&bytes[4], record.m_iType);
        for (size_t g = 0; g < record.m_aGoods.size(); ++g)
        {
            Put32(&bytes[8 + 8 * g], record.m_aGoods[g].m_iGood);
            Put32(&bytes[12 + 8 * g], record.m_aGoods[g].m_iState);
        }
        chunk.Write(bytes.data(), bytes.size());
    }
}

bool IsState(int32_t state)
{
    return state == CInternationalTrader::NOT_TRADED || state == CInternationalTrader::ACCEPTED ||
           state == CInternationalTrader::OFFERED;
}

// A list as stored: its count, then its records, each of the list's type,
// a building id, and per good its own number or 0 with a known state. The
// count is read against the payload record by record.
void ReadRecords(IKZChunk& chunk, int type, std::vector<SBuildingTradeRecord>& list)
{
    const uint32_t count = chunk.ReadIntInRange(0, MAX_RECORDS);
    for (uint32_t i = 0; i < count; ++i)
    {
        std::array<uint8_t, CInternationalTrader::RECORD_BYTES> bytes{};
        chunk.Read(bytes.data(), bytes.size());
        SBuildingTradeRecord record;
        record.m_iBuildingId = Get32(&bytes[0]);
        record.m_iType = Get32(&bytes[4]);
        if (record.m_iBuildingId <= 0 || record.m_iBuildingId > int32_t(MAX_RECORDS) || record.m_iType != type)
            throw CKZInvalidMapException();
        for (size_t g = 0; g < record.m_aGoods.size(); ++g)
        {
            SBuildingTradeRecord::SGood& good = record.m_aGoods[g];
            good.m_iGood = Get32(&bytes[8 + 8 * g]);
            good.m_iState = Get32(&bytes[12 + 8 * g]);
            // For good 5 the stored number may be 5, or 0 when no state was ever set; 6 counts as
            // damage.
            if ((good.m_iGood != 0 && good.m_iGood != int32_t(g)) || !IsState(good.m_iState))
                throw CKZInvalidMapException();
        }
        list.push_back(record);
    }
}
}  // namespace

CInternationalTrader::CInternationalTrader()
{
    STradeTable& t = Table();
    if (t.m_bExists)
        return;
    // With 4 players this makes slots 0 to 4. Each learns its own number, which DropStrayRecords
    // compares with a building's owner.
    t.m_vSlots.assign(size_t(t.m_iPlayers + 1), SPlayerTradeRecord{});
    for (size_t slot = 0; slot < t.m_vSlots.size(); ++slot)
        t.m_vSlots[slot].m_iPlayer = int32_t(slot);
    t.m_bExists = true;
}

void CInternationalTrader::Reset()
{
    STradeTable& t = Table();
    t.m_vSlots.clear();
    t.m_bExists = false;
}

// The number takes effect only when the next trader is constructed. It is clamped, so -1 counts as
// 0 and leaves just slot 0.
void CInternationalTrader::Reset(int playerCount)
{
    Reset();
    Table().m_iPlayers = std::clamp(playerCount, 0, MAX_PLAYERS);
}

bool CInternationalTrader::HasTable() { return Table().m_bExists; }

int CInternationalTrader::GetSlotCount() { return Table().m_bExists ? int(Table().m_vSlots.size()) : 0; }

const SPlayerTradeRecord* CInternationalTrader::GetPlayerRecord(int player) { return Slot(player); }

// m_iPlayer is set before the checks, so the trader serves this owner even when false comes back,
// as for a building whose record was already loaded. ConnectTradingBuilding does nothing for
// buildings of another owner.
bool CInternationalTrader::AddTradingBuilding(const CBuilding& building)
{
    m_iPlayer = building.GetPlayer();
    SPlayerTradeRecord* slot = Slot(m_iPlayer);
    auto* list = slot ? ListOf(*slot, building.GetType()) : nullptr;
    if (!list || FindRecord(m_iPlayer, building))
        return false;
    SBuildingTradeRecord record;
    record.m_iBuildingId = building.GetId();
    record.m_iType = building.GetType();
    list->push_back(record);
    return true;
}

// Finds the list by the building's present owner and type, so it has to run before either of them
// changes.
void CInternationalTrader::RemoveTradingBuilding(const CBuilding& building)
{
    SPlayerTradeRecord* slot = Slot(building.GetPlayer());
    auto* list = slot ? ListOf(*slot, building.GetType()) : nullptr;
    if (!list)
        return;
    const auto it = std::find_if(list->begin(), list->end(), [&building](const SBuildingTradeRecord& r) {
        return r.m_iBuildingId == building.GetId();
    });
    if (it != list->end())
        list->erase(it);
}

// Run before the buildings and their roles are in place, this would drop valid records too, since
// a record whose id finds no building goes.
void CInternationalTrader::DropStrayRecords()
{
    STradeTable& t = Table();
    if (!t.m_bExists)
        return;
    for (SPlayerTradeRecord& slot : t.m_vSlots)
        for (const int type : {PORT, MARKETPLACE})
        {
            auto* list = ListOf(slot, type);
            std::erase_if(*list, [&slot, type](const SBuildingTradeRecord& r) {
                const CBuilding* building = GetBuilding(r.m_iBuildingId);
                return !building || building->GetPlayer() != slot.m_iPlayer || building->GetType() != type ||
                       !CTradingBuildingRole::Of(r.m_iBuildingId);
            });
        }
}

// A good has one state, so OFFERED replaces ACCEPTED and the reverse. An unknown building, good or
// state changes nothing. Setting good 7 to NOT_TRADED stores 7 and 0, which ReadRecords accepts.
void CInternationalTrader::SetTradeGoodState(int player, const CBuilding& building, int good, int state)
{
    SBuildingTradeRecord* record = FindRecord(player, building);
    if (!record || !IsGood(good) || !IsState(state))
        return;
    record->m_aGoods[size_t(good)] = {good, state};
}

// The 0 for a missing record equals NOT_TRADED, so the two cases look the same to the caller.
int CInternationalTrader::GetTradeGoodState(int player, const CBuilding& building, int good)
{
    const SBuildingTradeRecord* record = FindRecord(player, building);
    return record && IsGood(good) ? record->m_aGoods[size_t(good)].m_iState : 0;
}

// Sets one direction only: player 1 trading with 2 says nothing about 2 trading with 1.
void CInternationalTrader::SetTradeFlag(int player, int other, bool value)
{
    if (SPlayerTradeRecord* slot = Slot(player); slot && other >= 0 && other < RELATIONS)
        slot->m_abyRelations[size_t(other)] = value ? 1 : 0;
}

void CInternationalTrader::ToggleTradeFlag(int player, int other) { SetTradeFlag(player, other, !GetTradeFlag(player, other)); }

bool CInternationalTrader::GetTradeFlag(int player, int other)
{
    const SPlayerTradeRecord* slot = Slot(player);
    return slot && other >= 0 && other < RELATIONS && slot->m_abyRelations[size_t(other)] != 0;
}

bool CInternationalTrader::IsTradingActive(int player)
{
    const SPlayerTradeRecord* slot = Slot(player);
    return slot && std::any_of(slot->m_abyRelations.begin(), slot->m_abyRelations.end(), [](uint8_t r) { return r != 0; });
}

std::vector<STradeOffer> CInternationalTrader::GetBuildingTradeList(const CBuilding& building)
{
    std::vector<STradeOffer> offers;
    if (const SBuildingTradeRecord* record = FindRecord(building.GetPlayer(), building))
        AppendOffers(*record, OFFERED, offers);
    return offers;
}

// The source has to offer the good itself, while the target stands for its owner: any of that
// player's buildings of the source's type may be the one accepting.
bool CInternationalTrader::CanTradeGood(int sourceId, int targetId, int good)
{
    const CBuilding* source = GetBuilding(sourceId);
    const CBuilding* target = GetBuilding(targetId);
    if (!source || !target || !IsGood(good))
        return false;
    return GetTradeGoodState(source->GetPlayer(), *source, good) == OFFERED &&
           Accepts(target->GetPlayer(), source->GetType(), good);
}

bool CInternationalTrader::CanTradeWith(int sourceId, int targetId)
{
    const CBuilding* source = GetBuilding(sourceId);
    const CBuilding* target = GetBuilding(targetId);
    if (!source || !target)
        return false;
    const std::vector<STradeOffer> offers = GetBuildingTradeList(*source);
    return std::any_of(offers.begin(), offers.end(), [&](const STradeOffer& offer) {
        return Accepts(target->GetPlayer(), source->GetType(), offer.m_iGood);
    });
}

bool CInternationalTrader::AreBuildingsConnected(int firstId, int secondId)
{
    const CBuilding* first = GetBuilding(firstId);
    const CBuilding* second = GetBuilding(secondId);
    if (!first || !second || first->GetType() != second->GetType())
        return false;
    // Sector 0 never counts as a connection, even when both buildings get it.
    const int sector = WalkSectorOf(*first);
    return sector != 0 && sector == WalkSectorOf(*second);
}

// Needs a building of the other player that accepts one of our offers and a connected one that
// offers something in return; they may be two different buildings. The first pair that passes the
// amount test decides the result.
int CInternationalTrader::FindPartner(const SPlayerTradeRecord& own, const SPlayerTradeRecord& other,
                                      const CBuilding& building)
{
    const CTradingBuildingRole* role = CTradingBuildingRole::Of(building.GetId());
    if (!role || ListOf(own, building.GetType()) == nullptr)
        return 0;
    const int type = building.GetType();
    const std::vector<STradeOffer> theirOffers = Offers(other, type, OFFERED);
    for (const STradeOffer& mine : GetBuildingTradeList(building))
    {
        if (FindAcceptingBuilding(other, type, mine.m_iGood) == 0)
            continue;
        for (const STradeOffer& theirs : theirOffers)
        {
            // The building offering the other good is the one paired: its
            // connection, its goods and its free piles decide.
            const CTradingBuildingRole* partner = CTradingBuildingRole::Of(theirs.m_iBuildingId);
            if (!partner || !AreBuildingsConnected(building.GetId(), theirs.m_iBuildingId))
                continue;
            const int ownAmount = role->GetGoodAmount(mine.m_iGood);
            const int theirAmount = partner->GetGoodAmount(theirs.m_iGood);
            // With 20 of our good the partner needs at least 20 of its own; 15 of ours fail
            // whatever it holds.
            if (ownAmount < PARTNER_MINIMUM || theirAmount < ownAmount)
                continue;
            // Each side needs room for its own amount, at 8 per free pile: 20 goods take 3 piles,
            // as 2 * 8 = 16 falls short. A lack of room ends the search for this player, and
            // ConnectTradingBuilding goes on to the next.
            if (role->GetFreePileCount() * PILE_ROOM < ownAmount || partner->GetFreePileCount() * PILE_ROOM < theirAmount)
                return 0;
            return theirs.m_iBuildingId;
        }
    }
    return 0;
}

void CInternationalTrader::ConnectTradingBuilding(CBuilding& building)
{
    const int owner = building.GetPlayer();
    const SPlayerTradeRecord* own = Slot(owner);
    CTradingBuildingRole* role = CTradingBuildingRole::Of(building.GetId());
    if (owner != m_iPlayer || !own || !role)
        return;
    const std::vector<STradeOffer> offers = GetBuildingTradeList(building);
    if (offers.empty())
        return;
    // Comes before the search and needs only a relation set by the owner, so loads are refilled
    // even when no partner is found.
    if (IsTradingActive(owner))
        for (const STradeOffer& offer : offers)
            role->RefillForeignLoad(offer.m_iGood);
    int partnerId = 0;
    // Slot 0 is left out. The first player who yields a partner ends the search, so lower numbers
    // come first.
    for (int other = 1; other < GetSlotCount() && partnerId == 0; ++other)
        if (other != owner && GetTradeFlag(owner, other) && GetTradeFlag(other, owner))
            partnerId = FindPartner(*own, *Slot(other), building);
    CTradingBuildingRole* partner = CTradingBuildingRole::Of(partnerId);
    if (!partner)
        return;
    // A partner set earlier is kept on either side; a link is written only where it is 0. The
    // transport is dispatched between the two links.
    if (role->GetPartner() == 0)
        role->SetPartner(partnerId);
    role->DispatchTransport(building, true);
    if (partner->GetPartner() == 0)
        partner->SetPartner(building.GetId());
}

void CInternationalTrader::Save(IKZChunk& chunk)
{
    chunk.WriteTag(GUARD);
    chunk.WriteInt(VERSION);
    const STradeTable& t = Table();
    chunk.WriteInt(uint32_t(t.m_vSlots.size()));
    for (const SPlayerTradeRecord& slot : t.m_vSlots)
    {
        chunk.Write(slot.m_abyRelations.data(), slot.m_abyRelations.size());
        WriteRecords(chunk, slot.m_vPorts);
        WriteRecords(chunk, slot.m_vMarketplaces);
    }
}

// A chunk of another version leaves the table as it is; a damaged one
// throws before anything of it reached the table.
void CInternationalTrader::Load(IKZChunk& chunk)
{
    chunk.ReadTag(GUARD);
    m_uVersion = chunk.ReadInt();
    if (m_uVersion != VERSION)
        return;
    STradeTable& t = Table();
    // The table must already exist for the same number of players: a saved world of 4 players has
    // 5 slots and does not fit a table of 9.
    const uint32_t slots = chunk.ReadInt();
    if (slots != t.m_vSlots.size())
        throw CKZInvalidMapException();
    std::vector<SPlayerTradeRecord> read(slots);
    for (SPlayerTradeRecord& slot : read)
    {
        chunk.Read(slot.m_abyRelations.data(), slot.m_abyRelations.size());
        if (std::any_of(slot.m_abyRelations.begin(), slot.m_abyRelations.end(), [](uint8_t r) { return r > 1; }))
            throw CKZInvalidMapException();
        ReadRecords(chunk, PORT, slot.m_vPorts);
        ReadRecords(chunk, MARKETPLACE, slot.m_vMarketplaces);
    }
    // Relations are overwritten, but records are added behind those the table already holds.
    // m_iPlayer keeps the value from the constructor.
    for (size_t i = 0; i < read.size(); ++i)
    {
        SPlayerTradeRecord& slot = t.m_vSlots[i];
        slot.m_abyRelations = read[i].m_abyRelations;
        slot.m_vPorts.insert(slot.m_vPorts.end(), read[i].m_vPorts.begin(), read[i].m_vPorts.end());
        slot.m_vMarketplaces.insert(slot.m_vMarketplaces.end(), read[i].m_vMarketplaces.begin(),
                                    read[i].m_vMarketplaces.end());
    }
}
