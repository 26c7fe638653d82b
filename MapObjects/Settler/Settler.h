#pragma once
// A settler. So far only the placeholder form exists: a settler without
// role, of kind 0, that the map-object manager puts on the lowest ids so
// that no other object ever takes them. It is never placed, scheduled or
// stored.

#include <cstdint>

#include "MapObjects/MovingEntity.h"
#include "platform/Lumenforge/ILumenforge.h"

class CSettler : public IMovingEntity
{
public:
    static constexpr const char* CLASS_NAME = "CSettler";
    static uint32_t s_uClassID;

    // The placeholder: kind 0, the given type, state bits 8, 11, 13, 16 and
    // 17 clear, activity walking.
    CSettler(uint8_t settlerType, int id);

    uint32_t GetClassID() const override { return s_uClassID; }
    SGfxObjectInfo* GetDrawInfo() override;
    void LogicUpdate() override;

private:
    static SGfxObjectInfo s_DrawInfo;
};
