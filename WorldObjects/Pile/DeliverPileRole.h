#pragma once
// The pile role of a delivery pile of a building: asks the economy for its good while its building receives, and offers what lies on it while the building has stopped.

#include <cstdint>
#include <iosfwd>

#include "WorldObjects/Pile/PileRole.h"

class CDeliverPileRole final : public IPileRole
{
public:
    static constexpr const char* CLASS_NAME = "CDeliverPileRole";
    static uint32_t s_uClassID;

    CDeliverPileRole() = default;
    explicit CDeliverPileRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Attach(CPile& pile) override;
    void Update(CPile& pile) override;
    void OnGoodsAdded(CPile& pile, int count) override;
    void Open(CPile& pile) override;
    void Close(CPile& pile) override;
};
