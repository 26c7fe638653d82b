#pragma once
// The pile role of a storage pile: keeps its goods on offer.

#include <cstdint>
#include <iosfwd>

#include "WorldObjects/Pile/PileRole.h"

class CStoragePileRole final : public IPileRole
{
public:
    static constexpr const char* CLASS_NAME = "CStoragePileRole";
    static uint32_t s_uClassID;

    CStoragePileRole() = default;
    explicit CStoragePileRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Attach(CPile& pile) override;
};
