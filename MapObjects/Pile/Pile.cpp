/*
 * Implements a pile of one good on a map cell, with its amount, its requests and an optional link
 * to a building. What the pile does with events, updates, good changes and unlinking is left to a
 * replaceable role that it owns. A new pile enters its id in the map layer and then attaches its
 * role; OnKilled takes the id out again, leaves the sector list and informs the requesters. Store
 * and the stream constructor must keep the same field order.
 */
#include "MapObjects/Pile/Pile.h"

#include "BaseLib/PersistStream.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/Pile/PileMgr.h"
#include "MapObjects/Pile/PileRole.h"
#include "MapObjects/StreamFields.h"
#include "MapObjects/WorldManager.h"

uint32_t CPile::s_uClassID = CPersistence::NO_CLASS_ID;
SGfxObjectInfo CPile::s_DrawInfo;

namespace
{
const CPersistence::TDeclaration<CPile> s_Declaration;

constexpr uint32_t CONSTRUCTED_FLAGS = EntityFlag::VISIBLE | PileFlag::WORKS;

int32_t ReadInRange(std::istream& stream, int32_t min, int32_t max)
{
    const int32_t value = ReadInt32(stream);
    if (value < min || value > max)
        throw CKZInvalidMapException();
    return value;
}
}  // namespace

// Piles live in blocks handed out by the pile manager, so the matching operator delete must return
// them there and not to the general heap.
void* CPile::operator new(std::size_t size)
{
    return g_cPileMgr.AllocPileBlock(size);
}

void CPile::operator delete(void* block)
{
    g_cPileMgr.FreePileBlock(block);
}

CPile::CPile(int x, int y, int good, int amount, std::unique_ptr<IPileRole> role, int id, int variant,
             int slotByte, int drawOffsetX, int drawOffsetY)
    : IAnimatedEntity(id)
    , m_byGood(uint8_t(good))
    , m_byAmount(uint8_t(amount))
    , m_bySlot(uint8_t(slotByte))
    , m_byVariant(uint8_t(variant))
    , m_sDrawOffsetX(int16_t(drawOffsetX))
    , m_sDrawOffsetY(int16_t(drawOffsetY))
{
    m_byKind = EntityKind::PILE;
    // Packs x into the low and y into the high 16 bits: x = 3, y = 2 gives 2 * 65536 + 3 = 131075.
    m_iPosition = int32_t(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16);
    SetStateFlags(CONSTRUCTED_FLAGS);
    ClearStateFlags(EntityFlag::SCHEDULED);
    SetRoleNow(std::move(role));
    // A pile can be built before the map layers exist or outside the map; it then has no entry in
    // the layer.
    if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y))
        g_WorldManager.SetPileId(x, y, m_wId);
    UpdateGoodStatistics(m_byAmount, 0);
    // Attach comes last, so the role finds position, good, amount and map entry already in place.
    CallRole([this](IPileRole& r) { r.Attach(*this); });
}

// Each number is range-checked before it is narrowed to its member. Unlike the other constructor,
// this one neither enters the pile in the map layer nor calls Attach.
CPile::CPile(std::istream& stream)
    : IAnimatedEntity(stream)
{
    ReadExpectedVersion(stream, REQUEST_VERSION);
    // Checked against MAX_REQUESTS before it is used, because it controls the indexing of
    // m_aRequests below.
    m_byRequestCount = uint8_t(ReadInRange(stream, 0, MAX_REQUESTS));
    for (int i = 0; i < m_byRequestCount; ++i)
    {
        SRequest& request = m_aRequests[size_t(i)];
        request.m_wEntityId = uint16_t(ReadInRange(stream, 0, LAST_ENTITY_ID));
        request.m_cAmount = int8_t(ReadInRange(stream, -128, 127));
        request.m_byLinkKind = uint8_t(ReadInRange(stream, 0, 255));
    }
    ReadExpectedVersion(stream, VERSION);
    m_byGood = uint8_t(ReadInRange(stream, Good::NO_GOOD, Good::LAST));
    m_byAmount = uint8_t(ReadInRange(stream, 0, 255));
    m_byReserved = uint8_t(ReadInRange(stream, 0, 255));
    m_byAnnounced = uint8_t(ReadInRange(stream, 0, MAX_REQUESTS));
    m_byRoleKind = uint8_t(ReadInRange(stream, 0, PileKind::LAST));
    m_bySlot = uint8_t(ReadInRange(stream, 0, 255));
    m_byVariant = uint8_t(ReadInRange(stream, 0, 255));
    m_sDrawOffsetX = int16_t(ReadInRange(stream, -32768, 32767));
    m_sDrawOffsetY = int16_t(ReadInRange(stream, -32768, 32767));
    m_wBuilding = uint16_t(ReadInRange(stream, 0, LAST_ENTITY_ID));
    m_bOffer = ReadBool(stream);
    // The role's own data follows the pile's fields, and the kind read earlier decides which role
    // reads it.
    SetRoleNow(PileMgr::LoadPileRole(m_byRoleKind, stream));
}

CPile::~CPile() = default;

void CPile::Store(std::ostream& stream) const
{
    IAnimatedEntity::Store(stream);
    WriteField(stream, REQUEST_VERSION);
    WriteField(stream, m_byRequestCount);
    for (int i = 0; i < m_byRequestCount; ++i)
    {
        const SRequest& request = m_aRequests[size_t(i)];
        WriteField(stream, request.m_wEntityId);
        WriteField(stream, request.m_cAmount);
        WriteField(stream, request.m_byLinkKind);
    }
    WriteField(stream, VERSION);
    WriteField(stream, m_byGood);
    WriteField(stream, m_byAmount);
    WriteField(stream, m_byReserved);
    WriteField(stream, m_byAnnounced);
    WriteField(stream, m_byRoleKind);
    WriteField(stream, m_bySlot);
    WriteField(stream, m_byVariant);
    WriteField(stream, m_sDrawOffsetX);
    WriteField(stream, m_sDrawOffsetY);
    WriteField(stream, m_wBuilding);
    WriteField(stream, m_bOffer);
    m_pRole->Store(stream);
}

void CPile::SetRoleNow(std::unique_ptr<IPileRole> role)
{
    // A role replaced while one of its methods runs stays alive until the
    // outermost role call has returned.
    if (m_pOwnedRole && m_iRoleCallDepth > 0)
        m_RetiredRoles.push_back(std::move(m_pOwnedRole));
    m_pOwnedRole = std::move(role);
    // The raw pointer must change together with its owner, or it would still name the retired or
    // deleted role.
    m_pRole = m_pOwnedRole.get();
}

void CPile::OnKilled()
{
    // The cell is cleared only while it still names this pile, so an object that has since taken
    // the cell keeps its entry.
    if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(GetX(), GetY()) &&
        g_WorldManager.GetStaticObjectId(GetMapIndex()) == m_wId)
        g_WorldManager.SetPileId(GetMapIndex(), 0);
    // A listed pile that stays in its sector's list after its id is freed
    // would splice a later owner of the id into that list.
    UnlistIfListed(0);
    // Sent while the requests are still recorded; once they are cleared there is nobody left to
    // tell.
    PostEventToRequesters(CEntityEvent(VOIDED_EVENT, 0, m_wId, 0, 0));
    ClearRequests();
    // A negative bucket means the pile is not in the update ring.
    if (m_iRingBucket >= 0)
        Unschedule();
}

// All piles share the one static record, so the result holds only until the next call for any
// pile. The offsets are dropped here.
SGfxObjectInfo* CPile::GetDrawInfo()
{
    int offsetX = 0;
    int offsetY = 0;
    GetDrawInfo(s_DrawInfo, offsetX, offsetY);
    return &s_DrawInfo;
}

// Resets the record but adds to the offsets, so the caller must set those first: 10 with a draw
// offset of -4 becomes 6. An empty pile keeps the default sprite, frame and direction, yet still
// gets its kind and highlight.
void CPile::GetDrawInfo(SGfxObjectInfo& record, int& offsetX, int& offsetY) const
{
    record = SGfxObjectInfo{};
    if (m_byAmount != 0)
    {
        record.m_wSprite = m_byGood;
        // A heap of dropped goods may hold more than the graphics show.
        record.m_byFrame = uint8_t(m_byAmount < MAX_AMOUNT ? m_byAmount : MAX_AMOUNT);
        record.m_byDirection = m_byVariant;
    }
    record.m_byKind = m_byKind;
    record.m_byHighlight = HasStateFlags(EntityFlag::VISIBLE) && !HasStateFlags(EntityFlag::HIDDEN);
    offsetX += m_sDrawOffsetX;
    offsetY += m_sDrawOffsetY;
}

// Handles link kind 0 alone. A positive id links the building; 0 or a negative id unlinks it.
void CPile::SetLink(int linkKind, int id)
{
    if (linkKind != 0)
        return;
    if (id > 0)
    {
        m_wBuilding = uint16_t(id);
        SetStateFlags(PileFlag::BUILDING_LINKED);
        return;
    }
    ClearStateFlags(PileFlag::BUILDING_LINKED);
    // Without a linked building there is nothing to undo, so a repeated unlink does not reach the
    // role again.
    if (m_wBuilding == 0)
        return;
    CancelAllReservations();
    const int oldBuilding = m_wBuilding;
    // Cleared before the role is called, so the role sees an unlinked pile and gets the former
    // building as an argument.
    m_wBuilding = 0;
    CallRole([this, oldBuilding](IPileRole& r) { r.OnBuildingUnlinked(*this, oldBuilding); });
}

int CPile::GetLink(int linkKind) const
{
    return linkKind == 0 ? m_wBuilding : 0;
}

// Waiting events go first, so the role's update already works with their effects.
void CPile::LogicUpdate()
{
    ProcessEvents();
    CallRole([this](IPileRole& r) { r.Update(*this); });
}

void CPile::HandleEvent(const CEntityEvent& event)
{
    if (event.m_iType == 7)
        CallRole([this](IPileRole& r) { r.Open(*this); });
    else if (event.m_iType == 8)
        CallRole([this](IPileRole& r) { r.Close(*this); });
    SetStateFlags(EntityFlag::EVENT_REFUSED);
}

// The building is told to drop the pile while the old role is still in place. If no role can be
// created for the kind, the old one stays and Attach is not called.
void CPile::ChangeRole(int kind)
{
    if (m_wBuilding != 0 && g_pMapObjectMgr)
        if (IEntity* building = g_pMapObjectMgr->GetEntity(m_wBuilding))
            building->UnlinkEntity(m_wId);
    std::unique_ptr<IPileRole> role = PileMgr::CreatePileRole(kind);
    if (!role)
        return;
    SetRoleNow(std::move(role));
    CallRole([this](IPileRole& r) { r.Attach(*this); });
}

// The role decides whether the good may change, and its answer is passed back.
bool CPile::SetGoodByRole(int good)
{
    return CallRole([this, good](IPileRole& r) { return r.SetGood(*this, good); });
}
