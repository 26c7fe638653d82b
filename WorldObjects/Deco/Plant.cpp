/*
 * Grows a field plant by counted updates, swaps it for the shared ripe one and later withers an
 * own copy away. LogicUpdate does not schedule a ripe plant again, so it rests until ApplyWork
 * moves it to a later stage and restarts the updates. The good type is given from outside, so it
 * has to be copied and stored with the plant.
 */
#include "WorldObjects/Deco/Plant.h"

#include "WorldCore/MagicTable.h"
#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"

uint32_t CPlant::s_uClassID = 0;

CPlant::CPlant(int id, int x, int y, int type, int stage, int goodType)
    : CStagedDecoObject(id, x, y, type, stage != 0)
{
    m_byGoodType = uint8_t(goodType);
    StartAt(stage, DecoFlag::RIPE);
}

CPlant::CPlant(const CPlant& shared, int id, int x, int y)
    : CStagedDecoObject(shared, id, x, y, GROWN)
{
    m_byGoodType = shared.m_byGoodType;
    SetStateFlags(DecoFlag::RIPE);
}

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
    : CStagedDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CPlant::CheckStored(CFieldReader& reader)
{
    struct : SStoredImage
    {
        // Fields names this member too, so the common image alone would not do here.
        uint8_t m_byGoodType = 0;
    } image;
    Fields(image, reader);
}

void CPlant::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

int CPlant::GetFasterCropsDelay()
{
    const int decrease = CMagicTable::Frozen().GetFasterCropsDecrease256();
    // Works in 256ths of UPDATE_DELAY and rounds to the nearest, halves down: 128 gives (3968 +
    // 127) / 256 = 15.
    return (decrease * UPDATE_DELAY + 127) / 256;
}

void CPlant::LogicUpdate()
{
    if (m_byStage < GROWN)
    {
        if (GrowStep(GROWTH_STEPS))
        {
            SetStateFlags(DecoFlag::RIPE);
            ReplaceByShared();
            return;
        }
        // The flag is looked at on each growing update, so a change takes effect with the next
        // delay.
        ScheduleUpdate(HasStateFlags(DecoFlag::FASTER_CROPS) ? GetFasterCropsDelay() : UPDATE_DELAY);
        return;
    }
    if (m_byStage == GROWN || FadeStep(WITHER_STEPS, m_byFrameCount))
        return;
    ScheduleUpdate(UPDATE_DELAY);
}

void CPlant::ApplyWork(int amount)
{
    const int stage = m_byStage + amount;
    // From stage 3, an amount of 1 leads to stage 4 and 2 to stage 5, while 3 is ignored as a
    // whole.
    if (amount <= 0 || stage > LAST_STAGE)
        return;
    StartFading(stage);
}
