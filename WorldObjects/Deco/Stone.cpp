/*
 * Tracks how much of a stone is left, both in the health byte and in the low half of its cell's
 * resource byte. No logic update is involved: ApplyWork alone lowers the amount and then hands the
 * cell over to another instance or deletes the stone.
 */
#include "WorldObjects/Deco/Stone.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/WorldManager.h"

uint32_t CStone::s_uClassID = 0;

CStone::CStone(int id, int x, int y, int type, int amount)
    : IDecoObject(id, x, y, type, true)
{
    // All amounts use this one sprite; the draw variant tells them apart.
    SetSprite(GetFirstSprite());
    m_byHealth = uint8_t(amount);
}

CStone::CStone(const CStone& shared, int id, int x, int y)
    : IDecoObject(id, x, y, shared.GetType(), false)
{
    m_wAnimation = shared.m_wAnimation;
    m_byFrameCount = shared.m_byFrameCount;
    m_byFrame = shared.m_byFrame;
    m_byHealth = uint8_t(shared.GetHealth());
}

template <class TSelf, class TVisitor>
void CStone::Fields(TSelf&, TVisitor& v)
{
    v.Version(VERSION);
}

CStone::CStone(std::istream& stream)
    : IDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // The stone's own part stores just a version, so the frame count is worked out again from the
    // sprite the base has read.
    m_byFrameCount = uint8_t(GetSpriteFrameCount(m_wAnimation));
}

void CStone::CheckStored(CFieldReader& reader)
{
    struct
    {
    } image;
    Fields(image, reader);
}

CStone::~CStone()
{
    const int cell = GetOwnCell();
    if (cell >= 0)
        g_WorldManager.SetResource(cell, 0);
}

void CStone::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

SGfxObjectInfo* CStone::GetDrawInfo()
{
    // The amount doubles as the draw variant, and with nothing left there is no record to draw.
    if (m_byHealth == 0)
        return nullptr;
    return IDecoObject::GetDrawInfo();
}

int CStone::GetGoodType() const
{
    return DecoGood::STONE;
}

void CStone::ApplyWork(int)
{
    // Taking in 0 as well keeps the subtraction below from going negative.
    if (m_byHealth <= 1)
    {
        DecoObjMgr::Get().DeleteObject(m_wId);
        return;
    }
    const int amount = m_byHealth - 1;
    m_byHealth = uint8_t(amount);
    const int x = GetX();
    const int y = GetY();
    const int cell = GetOwnCell();
    // The high four bits are kept: 0x75 with a health of 5 is written back as 0x74.
    if (cell >= 0)
        g_WorldManager.SetResource(cell, uint8_t((g_WorldManager.GetResource(cell) & 0xF0) | amount));
    // Replacing deletes this stone: nothing may follow.
    DecoObjMgr::Get().ReplaceObject(x, y, m_byType, amount);
}
