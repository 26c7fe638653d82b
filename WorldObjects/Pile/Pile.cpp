/*
 * Carries a pile through creation, saving, loading, drawing, linking to a building and death. The
 * pile keeps the counts, requests and map entry itself and leaves the reaction to updates, events
 * and a lost building to its role, reached through CallRole. A role must be installed by
 * SetRoleNow before the first such call, because CallRole dereferences the pointer unchecked. A
 * new or exchanged role is attached, a loaded one is not.
 */
#include "WorldObjects/Pile/Pile.h"
#include "BaseLib/GoodTypes.h"
#include "WorldCore/LinkKinds.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/PileRole.h"
#include "WorldCore/WorldManager.h"

uint32_t CPile::s_uClassID = CPersistence::NO_CLASS_ID;
SGfxObjectInfo CPile::s_DrawInfo;

namespace
{
constexpr uint32_t CONSTRUCTED_FLAGS = EntityFlag::VISIBLE | PileFlag::WORKS;
}  // namespace

// Blocks come from the pile manager's pool, so they must go back through the matching operator
// delete and not to the general heap.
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
    // Packs the cell with x in the low half: x 10 and y 1 give 0x0001000A.
    m_iPosition = int32_t(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16);
    SetStateFlags(CONSTRUCTED_FLAGS);
    ClearStateFlags(EntityFlag::SCHEDULED);
    SetRoleNow(std::move(role));
    if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y))
        g_WorldManager.SetPileId(x, y, m_wId);
    UpdateGoodStatistics(m_byAmount, 0);
    // Attaching comes last because roles act on the finished pile: they may read its amount and
    // id, list it in a sector or schedule it.
    CallRole([this](IPileRole& r) { r.Attach(*this); });
}

// The request list (its own version), then the pile's fields; the role
// follows with its class id. Bytes are read as wider numbers so that a
// value beyond the byte is refused instead of cut.
template <class TSelf, class TVisitor>
void CPile::Fields(TSelf& self, TVisitor& v)
{
    // Reader and writer share this one sequence, so saving and loading cannot drift apart;
    // reordering or inserting a field changes the stored format for both.
    v.Version(REQUEST_VERSION);
    // The count has to come before the entries, since it bounds the loop when reading, and its
    // upper limit of 8 keeps that loop inside the request array.
    v.template FieldAs<int32_t>(self.m_byRequestCount, FIELD.InRange(0, MAX_REQUESTS));
    for (int i = 0; i < self.m_byRequestCount; ++i)
    {
        auto& request = self.m_aRequests[size_t(i)];
        v.template FieldAs<int32_t>(request.m_wEntityId, FIELD.InRange(0, LAST_ENTITY_ID));
        v.template FieldAs<int32_t>(request.m_cAmount, FIELD.InRange(-128, 127));
        v.template FieldAs<int32_t>(request.m_byLinkKind, FIELD.InRange(0, 255));
    }
    v.Version(VERSION);
    v.template FieldAs<int32_t>(self.m_byGood, FIELD.InRange(Good::NO_GOOD, Good::LAST));
    v.template FieldAs<int32_t>(self.m_byAmount, FIELD.InRange(0, 255));
    v.template FieldAs<int32_t>(self.m_byReserved, FIELD.InRange(0, 255));
    v.template FieldAs<int32_t>(self.m_byAnnounced, FIELD.InRange(0, MAX_REQUESTS));
    v.template FieldAs<int32_t>(self.m_byRoleKind, FIELD.InRange(0, PileKind::LAST));
    v.template FieldAs<int32_t>(self.m_bySlot, FIELD.InRange(0, 255));
    v.template FieldAs<int32_t>(self.m_byVariant, FIELD.InRange(0, 255));
    v.template FieldAs<int32_t>(self.m_sDrawOffsetX, FIELD.InRange(-32768, 32767));
    v.template FieldAs<int32_t>(self.m_sDrawOffsetY, FIELD.InRange(-32768, 32767));
    v.template FieldAs<int32_t>(self.m_wBuilding, FIELD.InRange(0, LAST_ENTITY_ID));
    v.Field(self.m_bOffer);
}

CPile::CPile(std::istream& stream)
    : IAnimatedEntity(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // Needs the role kind that Fields has just read, and continues at the stream position where
    // Store wrote the role.
    SetRoleNow(PileMgr::LoadPileRole(m_byRoleKind, stream));
}

CPile::~CPile() = default;

void CPile::Store(std::ostream& stream) const
{
    IAnimatedEntity::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
    m_pRole->Store(stream);
}

void CPile::SetRoleNow(std::unique_ptr<IPileRole> role)
{
    // A role replaced while one of its methods runs stays alive until the
    // outermost role call has returned.
    if (m_pOwnedRole && m_iRoleCallDepth > 0)
        m_RetiredRoles.push_back(std::move(m_pOwnedRole));
    // The raw pointer mirrors the owning one and must change together with it, as role calls go
    // through the raw pointer.
    m_pOwnedRole = std::move(role);
    m_pRole = m_pOwnedRole.get();
}

void CPile::OnKilled()
{
    // The cell is cleared only if it still names this pile, so that another object entered there
    // since is not erased from the map.
    if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(GetX(), GetY()) &&
        g_WorldManager.GetStaticObjectId(GetMapIndex()) == m_wId)
        g_WorldManager.SetPileId(GetMapIndex(), 0);
    // A listed pile that stays in its sector's list after its id is freed
    // would splice a later owner of the id into that list.
    UnlistIfListed(0);
    // Requesters are told before the list is cleared, because the list is what names them.
    PostEventToRequesters(CEntityEvent::Voided(m_wId));
    ClearRequests();
    // A negative bucket means the pile is not waiting for an update, so there is nothing to take
    // out.
    if (m_iRingBucket >= 0)
        Unschedule();
}

// The returned record is one static shared by all piles: the next call overwrites it, so use it at
// once. The pixel offsets are dropped here; callers needing them use the other overload.
SGfxObjectInfo* CPile::GetDrawInfo()
{
    int offsetX = 0;
    int offsetY = 0;
    GetDrawInfo(s_DrawInfo, offsetX, offsetY);
    return &s_DrawInfo;
}

// The record is rebuilt from its defaults, and an empty pile leaves sprite, frame and direction at
// those. The frame follows the amount up to 8, so a heap of 12 is drawn as 8. The offsets are
// added to what the caller passes in, so they must be initialised.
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

// Only the home link is kept, and other kinds are ignored. A positive id links a building; zero or
// less unlinks it, and the role hears of that only if a building was set.
void CPile::SetLink(int linkKind, int id)
{
    if (linkKind != LinkKind::HOME)
        return;
    if (id > 0)
    {
        m_wBuilding = uint16_t(id);
        SetStateFlags(PileFlag::BUILDING_LINKED);
        return;
    }
    ClearStateFlags(PileFlag::BUILDING_LINKED);
    if (m_wBuilding == 0)
        return;
    CancelAllReservations();
    // The field is zeroed before the role is called, so the role sees an unlinked pile and learns
    // the former building only from this copy.
    const int oldBuilding = m_wBuilding;
    m_wBuilding = 0;
    CallRole([this, oldBuilding](IPileRole& r) { r.OnBuildingUnlinked(*this, oldBuilding); });
}

int CPile::GetLink(int linkKind) const
{
    return linkKind == LinkKind::HOME ? m_wBuilding : 0;
}

void CPile::LogicUpdate()
{
    // Waiting events are handled first, so an open or close already takes effect in the role
    // update that follows.
    ProcessEvents();
    CallRole([this](IPileRole& r) { r.Update(*this); });
}

void CPile::HandleEvent(const CEntityEvent& event)
{
    if (event.m_iType == PileEvent::OPEN)
        CallRole([this](IPileRole& r) { r.Open(*this); });
    else if (event.m_iType == PileEvent::CLOSE)
        CallRole([this](IPileRole& r) { r.Close(*this); });
    SetStateFlags(EntityFlag::EVENT_REFUSED);
}

// The pile leaves its building before the new role is made. A kind that yields no role ends the
// change there, with the old role still in place.
void CPile::ChangeRole(int kind)
{
    if (m_wBuilding != 0 && g_pMapObjectMgr)
        if (IEntity* building = g_pMapObjectMgr->GetEntity(m_wBuilding))
            building->UnlinkEntity(m_wId);
    std::unique_ptr<IPileRole> role = PileMgr::CreatePileRole(kind);
    if (!role)
        return;
    // May run inside a method of the old role, which SetRoleNow then keeps alive until that call
    // returns.
    SetRoleNow(std::move(role));
    CallRole([this](IPileRole& r) { r.Attach(*this); });
}

// The role decides and its answer is passed back; the any-where role, for one, forwards to
// SetGood.
bool CPile::SetGoodByRole(int good)
{
    return CallRole([this, good](IPileRole& r) { return r.SetGood(*this, good); });
}

// Stops the build if the pile's own good range, which bounds the stored good, departs from the
// shared list of goods.
static_assert(Good::NO_GOOD == GOOD_NO_GOOD && Good::LAST == GOOD_COUNT - 1);
