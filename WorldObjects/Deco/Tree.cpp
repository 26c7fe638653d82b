/*
 * Moves a tree through its stages from two sides, LogicUpdate by time and Fell by work. Updates
 * carry it while it grows, falls and decays, whereas the grown and cut stages wait for work. Fell
 * starts the fall and schedules its end, LogicUpdate then stops scheduling, and Fell starts the
 * updates again on reaching the stump. The cell's resource byte is set when the tree is grown and
 * cleared by the first cut.
 */
#include "WorldObjects/Deco/Tree.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameSession.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"

uint32_t CTree::s_uClassID = 0;

CTree::CTree(int id, int x, int y, int type, int stage)
    : CStagedDecoObject(id, x, y, type, stage != 0)
{
    StartAt(stage, 0);
}

CTree::CTree(const CTree& shared, int id, int x, int y)
    : CStagedDecoObject(shared, id, x, y, GROWN)
{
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
    : CStagedDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CTree::CheckStored(CFieldReader& reader)
{
    SStoredImage image;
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

void CTree::LogicUpdate()
{
    switch (m_byStage)
    {
    case 0:
    case 1:
    case 2:
        if (!GrowStep(GROWTH_STEPS))
            break;
        // Done before the swap, because the cell is found through this object, which the swap
        // deletes.
        if (const int cell = GetOwnCell(); cell >= 0)
            g_WorldManager.SetResource(cell, GROWN_RESOURCE);
        ReplaceByShared();
        return;
    case FALLING:
        // NextStage does not touch the frame, so the new sprite would otherwise begin in the
        // middle.
        m_byFrame = 0;
        NextStage();
        // The crash is heard where the local player sees the tree; the
        // sound is presentation and changes nothing the logic reads.
        if (g_Fogging.IsVisible(GetX(), GetY()))
            Service<IGameSession>().PlayEffectSound(SOUND_TREE_FALL, GetX(), GetY(), 0);
        return;
    case STUMP:
        if (CountSteps(STUMP_STEPS))
        {
            m_byFrame = 0;
            NextStage();
            // The decaying stump is stepped by the logic alone.
            m_byFrameCount = 1;
        }
        break;
    case DECAYING:
        // m_byFrameCount is 1 in this stage, so the real number comes from the sprite. Using the
        // member would delete the stump at the first frame change; with 4 frames it lasts 2 * 4 =
        // 8 updates.
        if (FadeStep(STUMP_STEPS, GetSpriteFrameCount(m_wAnimation)))
            return;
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
    // Later cuts find the byte cleared already and leave it alone.
    if (m_byStage == GROWN)
    {
        const int cell = GetOwnCell();
        if (cell >= 0)
            g_WorldManager.SetResource(cell, 0);
    }
    m_byFrame = 0;
    NextStage();
    // A falling sprite of 10 frames gets a delay of 9, the distance from frame 0 to the last.
    // Stages 5 to 8 get no update and stay until the next work step.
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

int CTree::GetConvertedType(bool toDark) const
{
    const int converted = IDecoObject::GetConvertedType(toDark);
    // A shared tree takes the new type, and a type without a counterpart stays. An own tree with a
    // counterpart keeps its type in stage 1 and answers 0 in any other stage.
    if (converted == m_byType || IsStatic())
        return converted;
    return m_byStage == 1 ? m_byType : 0;
}

uint8_t CTree::GetDrawClass() const
{
    // The class changes back as soon as the tree starts to fall.
    return m_byStage == GROWN ? DRAW_CLASS_ENTITY : DRAW_CLASS_DECO;
}
