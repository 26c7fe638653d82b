// The chain tree by which the sector's buildings of one production chain
// are weighed: slot 0 holds the chain's last building, and slots 2i+1 and
// 2i+2 the producers of slot i's first and second input good.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace SupplySlots {

inline constexpr int32_t SLOT_COUNT = 7;
inline constexpr int32_t NO_SLOT = 7;

// One supply entry: two words (a building id and site status, or 0 and
// 3), a building type and a packed position.
struct SSupplyEntry {
    int32_t nFirst = 0;
    int32_t nSecond = 0;
    int32_t nBuildingType = 0;
    uint32_t nPosition = 0;
};

struct SSlot {
    int32_t nBuildingType = 0;  // 0: no building
    int32_t nLink = NO_SLOT;    // another slot of the same type
    std::vector<SSupplyEntry> members;
    int32_t nSum = 0;  // the members' work ranges
    int32_t nEffective = 0;
};

using CSlots = std::array<SSlot, SLOT_COUNT>;

inline constexpr int32_t ParentOf(int32_t nSlot) { return nSlot == 0 ? 0 : (nSlot - 1) / 2; }

// Fills the tree below the root type for the people. A waterworks counts
// as no producer; two slots of one type are linked to each other.
void SetUp(CSlots& slots, int32_t nPeople, int32_t nRootType);

// The first slot of the type, or NO_SLOT.
int32_t FindSlotOfType(const CSlots& slots, int32_t nType);

// Works out every slot's effective value from the deepest up and answers
// the slot to build next: a producer without buildings and without a
// linked twin first, else the supplier short most against its consumer,
// else 0. For a good not 0, *pFigure grows by the effective value of every
// slot that makes it.
int32_t ChooseSlot(CSlots& slots, int32_t nPeople, int32_t nGood, int32_t* pFigure);

}  // namespace SupplySlots
