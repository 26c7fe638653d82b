#pragma once
// The computer players' record attached to one entity (IEntity::SetAIData).
// The AI creates it; whoever drops or replaces it calls Release first, so
// that the owning AI object forgets it and an owned tower record is freed.

#include <cstdint>
#include <memory>

#include "WorldCore/IEntityAIRecord.h"

struct SEntityAIInfo;

// An AI object that keeps records of entities and must hear when one goes.
class IAIEntityInfoOwner
{
public:
    virtual void DropEntityInfo(SEntityAIInfo* info) = 0;

protected:
    ~IAIEntityInfoOwner() = default;
};

// The AI's record of a tower it manages.
class CAIEntityInfoTower
{
public:
    virtual ~CAIEntityInfoTower() = default;
};

struct SEntityAIInfo final : public IEntityAIRecord
{
    uint16_t m_wFirst = 0;
    // For a building: the id of the soldier the AI linked to it, 0 for none.
    uint16_t m_wLinkedSoldier = 0;
    IAIEntityInfoOwner* m_pOwner = nullptr;
    std::unique_ptr<CAIEntityInfoTower> m_pTower;

    // Tells the owner to drop the record and clears the link; frees the
    // tower record.
    void Release() override;
};
