#include "MapObjects/Deco/Plant.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/PersistStream.h"
#include "MapObjects/Deco/DecoObjMgr.h"
#include "MapObjects/Deco/DecoObjectTypes.h"
#include "MapObjects/StreamFields.h"
#include "logic/GameInfoRecord.h"

uint32_t CPlant::s_uClassID = 0;

namespace
{
CPersistence::TDeclaration<CPlant> s_Declaration;
}  // namespace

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

CPlant::CPlant(std::istream& stream)
    : IDecoObject(stream)
{
    ReadExpectedVersion(stream, VERSION);
    m_byActive = ReadUInt8(stream);
    m_byStage = ReadUInt8(stream);
    m_byFrameCount = ReadUInt8(stream);
    m_byGoodType = ReadUInt8(stream);
    m_uStepCounter = ReadUInt32(stream);
    if (m_byStage > LAST_STAGE || m_byFrameCount == 0)
        throw CKZInvalidMapException();
}

void CPlant::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    WriteField(stream, VERSION);
    WriteField(stream, m_byActive);
    WriteField(stream, m_byStage);
    WriteField(stream, m_byFrameCount);
    WriteField(stream, m_byGoodType);
    WriteField(stream, m_uStepCounter);
}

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
