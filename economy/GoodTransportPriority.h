#pragma once
// The order in which a sector's distribution step serves the goods: every
// good has a place (1 first, 0 not served). A new sector takes its people's
// order from the configuration section "TransportPriority"; the player
// moves one good at a time.

#include <array>
#include <cstdint>
#include <iosfwd>

#include "BaseLib/GoodTypes.h"
#include "BaseLib/Persistence.h"

class CGoodTransportPriority : public CPersistence
{
public:
    static constexpr const char* CLASS_NAME = "CGoodTransportPriority";
    static constexpr uint32_t VERSION = 1;
    static constexpr int MOVE_TO_TOP = 0;
    static constexpr int MOVE_TO_BOTTOM = 100;
    static uint32_t s_uClassID;

    // The people's defaults (0 Roman, 1 Viking, 2 Maya); any other people
    // gets an empty list.
    explicit CGoodTransportPriority(int people);
    // Reads the stored form behind the class id.
    explicit CGoodTransportPriority(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;

    // Writes the good numbers in service order, the listed count of them
    // but never more than the caller can hold (a loaded count is outside
    // input); returns how many entries it covered.
    int GetOrder(int32_t* order, int capacity) const;
    void MoveGood(int good, int delta);

    int GetPosition(int good) const { return good >= 0 && good < GOOD_COUNT ? m_awPositions[size_t(good)] : 0; }
    int GetListedCount() const { return m_iListedCount; }
    bool IsValid() const { return m_bValid; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    void SetRomanDefaults();
    void SetVikingDefaults();
    void SetMayaDefaults();
    void SetDefaults(int people);

    std::array<uint16_t, GOOD_COUNT> m_awPositions{};
    int32_t m_iListedCount = 0;
    bool m_bValid = false;
};
