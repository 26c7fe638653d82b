/*
 * Grows a plant in timed steps, lets work move it on, then withers it frame by frame until it is
 * deleted. While growing or withering, LogicUpdate schedules its own next run; a grown plant
 * schedules nothing and rests until ApplyWork starts the updates again. Reaching GROWN hands the
 * spot to a replacement through DecoObjMgr.
 */
#include "MapObjects/Deco/Plant.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "MapObjects/Deco/DecoObjMgr.h"
#include "MapObjects/Deco/DecoObjectTypes.h"
#include "MapObjects/GameInfoRecord.h"

uint32_t CPlant::s_uClassID = 0;

CPlant::CPlant(int id, int x, int y, int type, int stage, int goodType)
    : IDecoObject(id, x, y, type, stage != 0)
{
    m_byStage = uint8_t(stage);
    m_byGoodType = uint8_t(goodType);
    SetSprite(GetFirstSprite() + stage);
    if (stage != 0)
    {
        SetStateFlags(DecoFlag::RIPE);
        m_byFrame = uint8_t(GameRandomDraw() % m_byFrameCount);
        return;
    }
    ScheduleUpdate(UPDATE_DELAY);
}

CPlant::CPlant(const CPlant& shared, int id, int x, int y)
    : IDecoObject(id, x, y, shared.GetType(), false)
{
    m_byStage = GROWN;
    m_byGoodType = shared.m_byGoodType;
    m_wAnimation = shared.m_wAnimation;
    m_byFrameCount = shared.m_byFrameCount;
    m_byFrame = shared.m_byFrame;
    SetStateFlags(DecoFlag::RIPE);
}

// The order here is the stored layout. A new field also belongs in the scratch struct of
// CheckStored, under the same name.
template <class TSelf, class TVisitor>
void CPlant::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_byActive);
    v.Field(self.m_byStage, FIELD.InRange(0, LAST_STAGE));
    v.Field(self.m_byFrameCount, FIELD.InRange(1, 255));
    v.Field(self.m_byGoodType);
    v.Field(self.m_uStepCounter);
}

CPlant::CPlant(std::istream& stream)
    : IDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CPlant::CheckStored(CFieldReader& reader)
{
    struct
    {
        uint8_t m_byActive = 0;
        uint8_t m_byStage = 0;
        uint8_t m_byFrameCount = 0;
        uint8_t m_byGoodType = 0;
        uint32_t m_uStepCounter = 0;
    } image;
    Fields(image, reader);
}

void CPlant::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

// The setting counts in 256ths of UPDATE_DELAY, so a larger one means a longer delay: 256 leaves
// the delay as it is, 128 halves it, with an odd delay rounded down.
int CPlant::GetFasterCropsDelay()
{
    const int decrease =
        CConfigManager::GetInstance()->GetInt("Magic", "FasterCropsDecrease256", FASTER_CROPS_DEFAULT);
    return (decrease * UPDATE_DELAY + 127) / 256;
}

void CPlant::LogicUpdate()
{
    if (m_byStage < GROWN)
    {
        if (++m_uStepCounter >= GROWTH_STEPS)
        {
            m_uStepCounter = 0;
            ++m_byStage;
            SetSprite(GetFirstSprite() + m_byStage);
            if (m_byStage == GROWN)
            {
                SetStateFlags(DecoFlag::RIPE);
                // Replacing deletes this plant: nothing may follow.
                DecoObjMgr::Get().ReplaceObject(GetX(), GetY(), m_byType, 0);
                return;
            }
        }
        // The flag is looked at again at each rescheduling, so a change counts from the next delay
        // on.
        ScheduleUpdate(HasStateFlags(DecoFlag::FASTER_CROPS) ? GetFasterCropsDelay() : UPDATE_DELAY);
        return;
    }
    if (m_byStage == GROWN)
        return;
    if (++m_uStepCounter >= WITHER_STEPS)
    {
        m_uStepCounter = 0;
        ++m_byFrame;
        if (m_byFrame >= m_byFrameCount)
        {
            DecoObjMgr::Get().DeleteObject(m_wId);
            return;
        }
    }
    ScheduleUpdate(UPDATE_DELAY);
}

void CPlant::ApplyWork(int amount)
{
    // Added as int so that a large amount is caught before the narrowing to a byte. From
    // LAST_STAGE - 1, an amount of 1 is taken and 2 is ignored.
    const int stage = m_byStage + amount;
    if (amount <= 0 || stage > LAST_STAGE)
        return;
    m_byStage = uint8_t(stage);
    ClearStateFlags(DecoFlag::RIPE);
    m_byFrame = 0;
    SetSprite(GetFirstSprite() + m_byStage);
    m_uStepCounter = 0;
    ScheduleUpdate(UPDATE_DELAY);
}
