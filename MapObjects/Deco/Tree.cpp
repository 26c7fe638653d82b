/*
 * Takes a tree from growth to decayed stump, driven partly by time and partly by work. LogicUpdate
 * times the growth, the fall, the stump and its decay; Fell, reached through Damage and ApplyWork,
 * moves a grown or felled tree on by one stage. Both advance through NextStage. The resource of
 * the tree's cell follows along: set when the tree is grown, cleared when felling begins.
 */
#include "MapObjects/Deco/Tree.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "MapObjects/Deco/DecoObjMgr.h"
#include "MapObjects/Deco/DecoObjectTypes.h"
#include "MapObjects/Effects/IEffectServices.h"
#include "MapObjects/WorldManager.h"
#include "Pathing/IFogging.h"
#include "MapObjects/GameInfoRecord.h"

uint32_t CTree::s_uClassID = 0;

CTree::CTree(int id, int x, int y, int type, int stage)
    : IDecoObject(id, x, y, type, stage != 0)
{
    m_byStage = uint8_t(stage);
    SetSprite(GetFirstSprite() + stage);
    if (stage != 0)
    {
        m_byFrame = uint8_t(GameRandomDraw() % m_byFrameCount);
        return;
    }
    m_byFrame = 0;
    ScheduleUpdate(UPDATE_DELAY);
}

// Grown from the start with no update scheduled; Fell is what gets it moving.
CTree::CTree(const CTree& shared, int id, int x, int y)
    : IDecoObject(id, x, y, shared.GetType(), false)
{
    m_byStage = GROWN;
    m_wAnimation = shared.m_wAnimation;
    m_byFrameCount = shared.m_byFrameCount;
    m_byFrame = shared.m_byFrame;
}

template <class TSelf, class TVisitor>
void CTree::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_byActive);
    v.Field(self.m_byStage, FIELD.InRange(0, DECAYING));
    v.Field(self.m_byFrameCount, FIELD.InRange(1, 255));
    v.Field(self.m_uStepCounter);
}

CTree::CTree(std::istream& stream)
    : IDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CTree::CheckStored(CFieldReader& reader)
{
    struct
    {
        uint8_t m_byActive = 0;
        uint8_t m_byStage = 0;
        uint8_t m_byFrameCount = 0;
        uint32_t m_uStepCounter = 0;
    } image;
    Fields(image, reader);
}

void CTree::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

int CTree::GetGoodType() const
{
    return DecoGood::LOG;
}

// Clearing the counter gives each timed stage its full number of steps. m_byFrame is left to the
// callers, which reset it where the new stage starts at frame 0.
void CTree::NextStage()
{
    m_uStepCounter = 0;
    ++m_byStage;
    SetSprite(GetFirstSprite() + m_byStage);
}

void CTree::LogicUpdate()
{
    switch (m_byStage)
    {
    case 0:
    case 1:
    case 2:
        if (++m_uStepCounter < GROWTH_STEPS)
            break;
        NextStage();
        if (m_byStage == GROWN)
        {
            // Must come before the replacement, while this tree still exists to give its cell; a
            // negative cell is skipped.
            const int cell = GetOwnCell();
            if (cell >= 0)
                g_WorldManager.SetResource(cell, GROWN_RESOURCE);
            // Replacing deletes this tree: nothing may follow.
            DecoObjMgr::Get().ReplaceObject(GetX(), GetY(), m_byType, 0);
            return;
        }
        break;
    case FALLING:
        m_byFrame = 0;
        NextStage();
        // The crash is heard where the local player sees the tree; the
        // sound is presentation and changes nothing the logic reads.
        if (Service<IFogging>().IsVisible(GetX(), GetY()))
            Service<IEffectServices>().PlaySoundAtPosition(SOUND_TREE_FALL, GetX(), GetY(), 0);
        // No update is scheduled, so time alone does not carry the tree beyond the stage just
        // entered.
        return;
    case STUMP:
        if (++m_uStepCounter >= STUMP_STEPS)
        {
            m_byFrame = 0;
            NextStage();
            // The decaying stump is stepped by the logic alone.
            m_byFrameCount = 1;
        }
        break;
    case DECAYING:
        if (++m_uStepCounter >= STUMP_STEPS)
        {
            m_uStepCounter = 0;
            ++m_byFrame;
            // m_byFrameCount was set to 1 for this stage, so the real length comes from the
            // sprite: with 4 frames the stump goes after 4 times STUMP_STEPS updates.
            if (m_byFrame >= GetSpriteFrameCount(m_wAnimation))
            {
                DecoObjMgr::Get().DeleteObject(m_wId);
                return;
            }
        }
        break;
    default:
        return;
    }
    ScheduleUpdate(UPDATE_DELAY);
}

void CTree::Fell()
{
    // Only a grown tree and the felled stages take work; the stump's stages
    // come from its own updates.
    if (m_byStage < GROWN || m_byStage >= STUMP)
        return;
    if (m_byStage == GROWN)
    {
        const int cell = GetOwnCell();
        if (cell >= 0)
            g_WorldManager.SetResource(cell, 0);
    }
    m_byFrame = 0;
    NextStage();
    // An m_byFrameCount of 8 gives a delay of 7 before LogicUpdate ends the fall. Other stages
    // reached here get no update.
    if (m_byStage == FALLING)
        ScheduleUpdate(m_byFrameCount - 1);
    else if (m_byStage == STUMP)
        ScheduleUpdate(UPDATE_DELAY);
}

void CTree::Damage(int)
{
    Fell();
}

void CTree::ApplyWork(int)
{
    Fell();
}

// The base class answer stands for static trees and where it keeps the type. Otherwise a tree at
// stage 1 keeps its type and the other stages yield 0.
int CTree::GetConvertedType(bool toDark) const
{
    const int converted = IDecoObject::GetConvertedType(toDark);
    if (converted == m_byType || IsStatic())
        return converted;
    return m_byStage == 1 ? m_byType : 0;
}

uint8_t CTree::GetDrawClass() const
{
    return m_byStage == GROWN ? DRAW_CLASS_ENTITY : DRAW_CLASS_DECO;
}
