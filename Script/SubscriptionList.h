#pragma once
// The registry indices subscribed to one script event, in subscription
// order; an unsubscription leaves a hole that a later subscription fills.

#include <cstdint>

struct SSubscriptionList
{
    static constexpr int MAX_ENTRIES = 64;
    static constexpr uint8_t HOLE = 0xFF;

    // May come from a saved game: below 0 counts as empty, above
    // MAX_ENTRIES as full.
    int32_t iCount = 0;
    uint8_t aIndex[MAX_ENTRIES] = {};

    // Subscribes the index unless it is there; false when it is there or
    // the list is full.
    bool Add(int index);
    void Remove(int index);
    // The positions a raise walks.
    int GetWalkCount() const { return iCount < 0 ? 0 : (iCount > MAX_ENTRIES ? MAX_ENTRIES : iCount); }
};
