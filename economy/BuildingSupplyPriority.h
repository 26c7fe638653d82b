#pragma once
// For the goods that several kinds of buildings consume, the share (0..100)
// of each consumer building type in one sector. A new sector takes its
// people's shares from the configuration section "BuildingSupplyPriority".

#include <cstdint>
#include <iosfwd>
#include <map>

#include "BaseLib/Persistence.h"

class CBuildingSupplyPriority : public CPersistence
{
public:
    static constexpr const char* CLASS_NAME = "CBuildingSupplyPriority";
    static constexpr uint32_t VERSION = 1;
    static uint32_t s_uClassID;

    struct SConsumer
    {
        int32_t m_iBuildingType;
        int32_t m_iShare;
    };

    // The people's defaults (0 Roman, 1 Viking, 2 Maya); any other people
    // gets an empty table.
    explicit CBuildingSupplyPriority(int people);
    explicit CBuildingSupplyPriority(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;

    // The consumer pairs of the good in ascending building type, at most
    // capacity of them; returns how many were written.
    int GetConsumersOfGood(int good, SConsumer* pairs, int capacity) const;
    // The type's share of the good plus delta, kept within 0..100; a type
    // without an entry changes nothing.
    void ChangePriority(int good, int buildingType, int delta);

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    void SetCommonDefaults();
    void SetRomanDefaults();
    void SetVikingDefaults();
    void SetMayaDefaults();
    void SetPeopleDefaults(int value);

    std::map<int32_t, std::map<int32_t, int32_t>> m_Table;  // building type -> good -> share
};
