#pragma once
// What a pile does with its goods: the role object a pile owns. The base
// answers the slots every role shares: an offering pile is listed in its
// sector while it has goods that are not all reserved; a pile whose
// building goes away becomes an any-where pile.

#include <cstdint>
#include <iosfwd>

#include "BaseLib/Persistence.h"

class CPile;

class IPileRole : public CPersistence
{
public:
    static constexpr uint32_t BASE_VERSION = 1;
    static constexpr uint32_t ROLE_VERSION = 1;

    IPileRole() = default;
    // Reads the base part behind the class id: version 1 and the pile id.
    explicit IPileRole(std::istream& stream);
    ~IPileRole() override = default;

    void Store(std::ostream& stream) const override;

    virtual void OnGoodsAdded(CPile& pile, int count);
    virtual void OnGoodsTaken(CPile& pile, int count);
    virtual void OnEmptied(CPile& pile);
    virtual void OnReserved(CPile& pile);
    virtual void OnUnreserved(CPile& pile);
    virtual void OnAnnounced(CPile& pile);
    virtual void OnAnnouncementDropped(CPile& pile);
    virtual void Attach(CPile& pile);
    virtual void Update(CPile& pile);
    virtual void AdjustDistance(CPile& pile, int& distance);
    virtual void OnEnterSector(CPile& pile, int sector);
    virtual bool OnLeaveSector(CPile& pile, int sector);
    virtual void OnSectorChanged(CPile& pile, int from, int to);
    virtual void OnBuildingUnlinked(CPile& pile, int oldBuilding);
    virtual void Open(CPile& pile);
    virtual void Close(CPile& pile);
    virtual bool SetGood(CPile& pile, int good);

    uint16_t GetPileId() const { return m_wPileId; }

protected:
    // The role's own version behind the base part; only version 1 is known.
    static void ReadRoleVersion(std::istream& stream);
    void StoreWithRoleVersion(std::ostream& stream) const;

    uint16_t m_wPileId = 0;

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
