#pragma once
// The ferry: carries settlers and wheeled vehicles across water. A unit
// books a place, goes to a shore cell near the ferry while the ferry sails
// to the water beside it, and leaves the map when it arrives; on the far
// shore the player's unload order puts every passenger down on land cells
// whose neighbourhoods do not touch. Units still on the way when the ferry
// sets sail are left behind.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "Units/Vehicle/Ship.h"

// One unit's passage.
struct SFerryBooking
{
    int32_t m_iKind = 0;  // EntityKind::SETTLER or VEHICLE
    int32_t m_iType = 0;  // settler type or vehicle type
    int32_t m_iCount = 1;  // 1 while booked, 0 once released
    int32_t m_iId = 0;
    int32_t m_iLandingCell = 0;
    uint8_t m_byArrived = 0;
    uint8_t m_byAboard = 0;
    // The unit's serial at booking, to tell a reused id; not saved (0 takes
    // the serial the id has at the first look after a load).
    int32_t m_iSerial = 0;
};

// The answers of a booking.
namespace FerryBooking
{
constexpr int BOOKED = 0;
constexpr int REFUSED = 2;
constexpr int NO_ROOM = 3;
constexpr int NOT_ALLOWED = 4;
}  // namespace FerryBooking

class CFerryShip final : public CShip
{
public:
    static constexpr const char* CLASS_NAME = "CFerryShip";
    static constexpr uint32_t VERSION = 1;
    static uint32_t s_uClassID;
    static constexpr int UNLOAD_REACH = 10;
    static constexpr int BOARDING_REACH = 50;
    static constexpr int CAPACITY = 15;
    static constexpr int VEHICLE_PLACES = 5;
    static constexpr uint8_t IDLE = 0;
    static constexpr uint8_t SAILING_TO_BOARDING = 1;
    static constexpr uint8_t WAITING_AT_BOARDING = 2;
    static constexpr int NO_SHORE = UNLOAD_REACH + 1;
    static constexpr int MAX_BOOKINGS = 255;

    CFerryShip(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CFerryShip(std::istream& stream);
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    static void Register();

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void OnKilled() override;
    SGfxObjectInfo* GetDrawInfo() override;
    void ForgetEntity(int id) override;
    void EntityArrived(int id) override;
    int32_t GetApproachPosition(int kind, int id) const override;
    void UpdateAction() override;
    void PublishInfo(bool refresh) override;
    void UnloadAll() override;
    void OnPassengerRemoved(int id) override;
    bool BoardPassenger(int kind, int id) override { return Book(kind, id) == FerryBooking::BOOKED; }
    void TakeBackPassenger(int id) override;

    // Books the unit's passage; one of the FerryBooking answers.
    int Book(int kind, int id);
    bool HasRoomFor(int kind, int type) const;
    bool IsBooked(int id) const;
    // The nearest land cell within the unload reach; distance 11 for none.
    int32_t FindNearestShore(int& distance) const;
    // Takes every arrived unit aboard; false when a record stopped the pass.
    bool TakeArrivedAboard();

    const std::vector<SFerryBooking>& GetBookings() const { return m_Bookings; }
    int GetPlacesAboard() const { return m_iPlacesAboard; }
    int GetPlacesBooked() const { return m_iPlacesBooked; }
    uint8_t GetBoardingState() const { return m_byBoardingState; }
    static int PlaceCost(int kind);

private:
    // The unit the record names, null when it is gone or its id now names
    // another unit.
    IEntity* UnitOf(SFerryBooking& booking) const;
    // The record's place and passenger go.
    void DropBooking(size_t index);
    // A land cell free for a unit of the kind and type to stand on.
    static bool CanUse(int kind, int type, int x, int y);
    static bool CanBoardFrom(IEntity& unit, int kind, int x, int y);
    // The first cell near the shore that the unit's walker takes and whose
    // neighbours touch none of the cells given already; 0 for none.
    static int32_t FindLandingCell(int32_t shore, IEntity& unit, int kind, const std::vector<int32_t>& taken);
    void ReleaseBookedNotAboard();
    void PublishIfSelected();

    int32_t m_iUnloadReach = UNLOAD_REACH;
    int32_t m_iBoardingReach = BOARDING_REACH;
    std::vector<SFerryBooking> m_Bookings;
    int32_t m_iPlacesAboard = 0;
    int32_t m_iPlacesBooked = 0;
    int32_t m_iCapacity = CAPACITY;
    uint8_t m_byBoardingState = IDLE;
    uint8_t m_byLastAction = 0;
};
