/*
 * Keeps subscribed indices as bytes: Add takes the first hole or appends, and Remove leaves a hole
 * so that later entries keep their positions.
 */
#include "Script/SubscriptionList.h"

bool SSubscriptionList::Add(int index)
{
    if (index < 0 || index >= HOLE)
        return false;
    const uint8_t value = static_cast<uint8_t>(index);
    if (iCount <= 0)
    {
        aIndex[0] = value;
        iCount = 1;
        return true;
    }
    const int count = GetWalkCount();
    for (int i = 0; i < count; ++i)
    {
        if (aIndex[i] == value)
            return false;
        if (aIndex[i] == HOLE)
        {
            // The value may stand behind the hole: adding 5 to {3, HOLE, 5} must return false.
            for (int j = i + 1; j < count; ++j)
                if (aIndex[j] == value)
                    return false;
            aIndex[i] = value;
            return true;
        }
    }
    if (iCount >= MAX_ENTRIES)
        return false;
    aIndex[iCount++] = value;
    return true;
}

void SSubscriptionList::Remove(int index)
{
    if (iCount > MAX_ENTRIES)
        iCount = MAX_ENTRIES;
    const int count = GetWalkCount();
    for (int i = 0; i < count; ++i)
    {
        if (aIndex[i] != index)
            continue;
        aIndex[i] = HOLE;
        // Trailing holes are cut, but the count stops at 1 even if entry 0 is a hole.
        while (iCount > 1 && aIndex[iCount - 1] == HOLE)
            --iCount;
        return;
    }
}
