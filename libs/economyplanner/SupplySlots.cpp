/*
 * Models a production chain as a seven-slot binary tree and picks the slot most in need of a
 * building. SetUp fills in types and links and leaves the sums at 0; the caller supplies the sums
 * before ChooseSlot weighs suppliers against consumers.
 */
#include "libs/economyplanner/SupplySlots.h"

#include "libs/economyplanner/EcoTables.h"

namespace SupplySlots {

namespace {
constexpr int32_t WATERWORKS = 5;
}

void SetUp(CSlots& slots, int32_t nPeople, int32_t nRootType) {
    slots = CSlots{};
    slots[0].nBuildingType = nRootType;
    for (int32_t i = 1; i < SLOT_COUNT; ++i) {
        // Slots are filled in rising order, so the parent's type is already known. An empty parent
        // leaves its children empty.
        const int32_t nParentType = slots[ParentOf(i)].nBuildingType;
        int32_t nType = 0;
        if (nParentType != 0 && EcoTables::BuildingRowOf(nPeople, nParentType) != 0) {
            const EcoTables::SBuildingRow& row = EcoTables::BuildingRowFor(nPeople, nParentType);
            nType = EcoTables::ProducerOf(i % 2 == 1 ? row.nInputGood1 : row.nInputGood2, 0);
            if (nType == WATERWORKS) nType = 0;
        }
        slots[i].nBuildingType = nType;
        if (nType == 0) continue;
        for (int32_t j = 0; j < i; ++j) {
            if (slots[j].nBuildingType != nType) continue;
            slots[i].nLink = j;
            slots[j].nLink = i;
            break;
        }
    }
}

// Type 0 finds the first empty slot.
int32_t FindSlotOfType(const CSlots& slots, int32_t nType) {
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (slots[i].nBuildingType == nType) return i;
    return NO_SLOT;
}

int32_t ChooseSlot(CSlots& slots, int32_t nPeople, int32_t nGood, int32_t* pFigure) {
    int32_t nBestShortfall = 0;
    int32_t nChosen = 0;
    // Runs from the leaves up, because a consumer is compared with its suppliers' finished
    // effective values.
    for (int32_t s = SLOT_COUNT - 1; s >= 0; --s) {
        SSlot& slot = slots[s];
        if (slot.nBuildingType == 0) continue;
        // A type that sits in two slots shares its work between the two
        // consumers in proportion to theirs.
        slot.nEffective = slot.nSum;
        if (slot.nLink != NO_SLOT) {
            // With a sum of 90 and consumers of 20 and 40, this slot counts 90 * 20 / 60 = 30. The
            // 64-bit operands keep the product from overflowing.
            const int64_t nOwn = slots[ParentOf(s)].nSum;
            const int64_t nOther = slots[ParentOf(slot.nLink)].nSum;
            if (nOwn + nOther > 0) slot.nEffective = static_cast<int32_t>(slot.nSum * nOwn / (nOwn + nOther));
        }
        if (slot.nSum == 0 && slot.nLink == NO_SLOT) return s;
        // Only slots 0 to 2 have suppliers, in slots 1 to 6.
        if (s < 3) {
            for (int32_t u = 2 * s + 1; u <= 2 * s + 2; ++u) {
                if (slots[u].nBuildingType == 0 || slots[u].nEffective >= slot.nEffective) continue;
                // A consumer counts no higher than its weakest supplier. With a sum of 50 and
                // suppliers at 30 and 20, the shortfalls are 20 and then 30, so the second is
                // chosen.
                slot.nEffective = slots[u].nEffective;
                const int32_t nShortfall = slot.nSum - slots[u].nEffective;
                if (nShortfall > nBestShortfall) {
                    nBestShortfall = nShortfall;
                    nChosen = u;
                }
            }
        }
        if (nGood != 0 && EcoTables::BuildingRowFor(nPeople, slot.nBuildingType).nOutputGood == nGood)
            *pFigure += slot.nEffective;
    }
    return nChosen;
}

}  // namespace SupplySlots
