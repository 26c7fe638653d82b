#pragma once
// The pile role of the output pile of a production building: offers its goods, asks its sector to carry them to storage once two or more are free, and is worth fetching from at half its distance.

#include <cstdint>
#include <iosfwd>

#include "WorldObjects/Pile/PileRole.h"

class CProductionPileRole final : public IPileRole
{
public:
    static constexpr const char* CLASS_NAME = "CProductionPileRole";
    static uint32_t s_uClassID;

    CProductionPileRole() = default;
    explicit CProductionPileRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Attach(CPile& pile) override;
    void Update(CPile& pile) override;
    void AdjustDistance(CPile& pile, int& distance) override;
    void OnGoodsAdded(CPile& pile, int count) override;
};
