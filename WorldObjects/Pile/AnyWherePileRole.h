#pragma once
// The pile role of goods dropped on the ground: carried away to storage, and the pile vanishes when it is empty.

#include <cstdint>
#include <iosfwd>

#include "WorldObjects/Pile/PileRole.h"

class CAnyWherePileRole final : public IPileRole
{
public:
    static constexpr const char* CLASS_NAME = "CAnyWherePileRole";
    static uint32_t s_uClassID;

    CAnyWherePileRole() = default;
    explicit CAnyWherePileRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Attach(CPile& pile) override;
    void Update(CPile& pile) override;
    void OnEmptied(CPile& pile) override;
    void OnEnterSector(CPile& pile, int sector) override;
    bool OnLeaveSector(CPile& pile, int sector) override;
    void OnBuildingUnlinked(CPile& pile, int oldBuilding) override;
    void Open(CPile& pile) override;
    void Close(CPile& pile) override;
    bool SetGood(CPile& pile, int good) override;
};
