#pragma once
// The pile role of a construction-site pile: receives building material, and offers it back while the site is switched to giving.

#include <cstdint>
#include <iosfwd>

#include "WorldObjects/Pile/PileRole.h"

class CBuildingSitePileRole final : public IPileRole
{
public:
    static constexpr const char* CLASS_NAME = "CBuildingSitePileRole";
    static uint32_t s_uClassID;

    CBuildingSitePileRole() = default;
    explicit CBuildingSitePileRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Attach(CPile& pile) override;
    void OnGoodsAdded(CPile& pile, int count) override;
    void Open(CPile& pile) override;
    void Close(CPile& pile) override;
};
