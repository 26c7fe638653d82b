/*
 * Holds what every decoration shares: entering its id on the static-object layer, storing its
 * static flag after the entity's part, choosing sprites and filling the draw record. A shared
 * instance has no place of its own, so GetOwnCell answers -1 for it and the destructor then leaves
 * the layer alone. The logic keeps its frame in m_byFrame, while GetDrawInfo moves a separate
 * shown frame by the ticks passed since the last draw.
 */
#include "WorldObjects/Deco/IDecoObject.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/GameInfoRecord.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
// The one draw record every decoration fills; the graphics library copies
// it before it asks the next object.
SGfxObjectInfo s_DrawInfo;
}  // namespace

IDecoObject::IDecoObject(int id, int x, int y, int type, bool isStatic)
    : IAnimatedEntity(id)
{
    m_byKind = EntityKind::DECORATION;
    m_byType = uint8_t(type);
    m_byStatic = isStatic ? 1 : 0;
    SetStateFlags(DecoFlag::VISIBLE);
    // x fills the low 16 bits and y the high ones, so (3, 2) becomes 0x00020003.
    m_iPosition = isStatic ? 0 : int32_t(uint32_t(x) | uint32_t(y) << 16);
    m_iAnimValue = int32_t(GetCurrentTick());
    if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y))
        g_WorldManager.SetStaticObjectId(g_WorldManager.GetCellIndex(x, y), uint16_t(id));
}

template <class TSelf, class TVisitor>
void IDecoObject::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.template FieldAs<bool>(self.m_byStatic);
}

IDecoObject::IDecoObject(std::istream& stream)
    : IAnimatedEntity(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void IDecoObject::CheckStored(CFieldReader& reader, bool isStatic)
{
    struct
    {
        // Named like the class's member, so the same Fields template reads into it and the check
        // follows the load order.
        uint8_t m_byStatic = 0;
    } image;
    Fields(image, reader);
    reader.CheckRead((image.m_byStatic != 0) == isStatic);
}

IDecoObject::~IDecoObject()
{
    const int cell = GetOwnCell();
    // If another object has been entered in the cell meanwhile, its id stays.
    if (cell >= 0 && g_WorldManager.GetStaticObjectId(cell) == m_wId)
        g_WorldManager.SetStaticObjectId(cell, 0);
}

void* IDecoObject::operator new(std::size_t size)
{
    return DecoObjMgr::Get().AllocBlock(size);
}

void IDecoObject::operator delete(void* block)
{
    DecoObjMgr::Get().FreeBlock(block);
}

void IDecoObject::Store(std::ostream& stream) const
{
    IAnimatedEntity::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

int IDecoObject::GetConvertedType(bool toDark) const
{
    const int converted = toDark ? GetDarkObjectType(m_byType) : GetNormalObjectType(m_byType);
    return converted != 0 ? converted : m_byType;
}

int IDecoObject::GetFirstSprite() const
{
    return Service<IGfxFrameCounts>().GetDecoFirstSprite(m_byType);
}

int IDecoObject::GetSpriteFrameCount(int sprite)
{
    // The result must fit the frame count byte, where 300 would turn into 44, and must not be 0,
    // because StartAt divides by it.
    return std::clamp(Service<IGfxFrameCounts>().GetDecoFrameCount(sprite), 1, 255);
}

void IDecoObject::SetSprite(int sprite)
{
    m_wAnimation = uint16_t(sprite);
    m_byFrameCount = uint8_t(GetSpriteFrameCount(sprite));
}

int IDecoObject::GetOwnCell() const
{
    // Position 0 of a shared instance would otherwise pass for the real cell (0, 0).
    if (m_byStatic || !g_WorldManager.HasLayers() || !g_WorldManager.IsInside(GetX(), GetY()))
        return -1;
    return g_WorldManager.GetCellIndex(GetX(), GetY());
}

uint32_t IDecoObject::GetCurrentTick()
{
    return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
}

void IDecoObject::LoopShownFrame(uint32_t elapsed)
{
    // Reducing the elapsed ticks first keeps the sum from overflowing. With 8 frames, frame 6 and
    // 5 ticks passed the result is (6 + 5) % 8 = 3.
    if (m_byFrameCount > 0)
        m_byShownFrame = uint8_t((m_byShownFrame + elapsed % m_byFrameCount) % m_byFrameCount);
}

void IDecoObject::AdvanceShownFrame(uint32_t elapsed)
{
    LoopShownFrame(elapsed);
}

SGfxObjectInfo* IDecoObject::GetDrawInfo()
{
    const uint32_t now = GetCurrentTick();
    // A new sprite or a frame the logic steps restarts the display from the
    // logic's own frame.
    if (m_wShownSprite != m_wAnimation || IsFrameStepped())
    {
        m_wShownSprite = m_wAnimation;
        m_byShownFrame = m_byFrame;
        m_bShownForward = true;
        m_uShownTick = now;
    }
    else
    {
        // The unsigned difference stays right when the tick wraps. A shared instance drawn for
        // many cells in one tick passes 0 from the second draw on, so its animation does not run
        // faster.
        AdvanceShownFrame(now - m_uShownTick);
        m_uShownTick = now;
    }
    s_DrawInfo = SGfxObjectInfo{};
    s_DrawInfo.m_wSprite = m_wAnimation;
    s_DrawInfo.m_byFrame = m_byShownFrame;
    s_DrawInfo.m_byDirection = GetDrawVariant();
    s_DrawInfo.m_byKind = GetDrawClass();
    // Both bits are tested together: HIDDEN switches the highlight off even while VISIBLE is set.
    s_DrawInfo.m_byHighlight = (m_uStateFlags & (DecoFlag::HIDDEN | DecoFlag::VISIBLE)) == DecoFlag::VISIBLE;
    return &s_DrawInfo;
}
