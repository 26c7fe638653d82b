/*
 * Maps an entity to its selection category by testing null first, then the building kind, then the
 * category bits of its state flags.
 */
#include "WorldCore/SelectionCategory.h"

#include "WorldCore/Entity.h"

uint32_t GetSelectionCategory(const IEntity* entity)
{
    if (!entity)
        return 0;
    if (entity->GetKind() == EntityKind::BUILDING)
        return 0x10000;
    const uint32_t category = entity->GetStateFlags() & EntityFlag::CATEGORY_MASK;
    switch (category)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return 0x30000 + category;
    case 6:
        return 0x30000;
    case 7:
        // The type fills the bits from 8 up, so type 3 gives 0x20300.
        return 0x20000 + (uint32_t(entity->GetType()) << 8);
    case 8:
    case 9:
        return 0x40000;
    case 10:
    case 11:
        return 0x50000;
    default:
        return 0;
    }
}
