#pragma once
// The player commands 5001..5050 and the packing of their parameters:
// a : b is a * 65536 + b (a in the high, b in the low 16 bits), a position
// is x + y * 65536.

#include "platform/Signalry/SgnLogic.h"

#include <cstddef>
#include <cstdint>

namespace PlayerCommand
{
enum : uint32_t
{
    SET_WORK_AREA = 5001,
    CRUSH_BUILDING = 5002,
    TOGGLE_WORK = 5003,
    TOGGLE_URGENT = 5004,
    SET_TRADE_DESTINATION = 5005,
    CHANGE_TRADE_AMOUNT = 5006,
    TOGGLE_TRADE_RELATION = 5007,
    CYCLE_OFFER_STATE = 5008,
    VEHICLE_OWN_COMMAND = 5009,
    ORDER_AMMUNITION = 5010,
    BUILD_VILLAGE = 5011,
    MORPH_TO_FOUNDATION_CART = 5012,
    UNLOAD_PASSENGERS = 5013,
    MOVE_UNITS = 5014,
    SPECIALISTS_TO_CARRIERS = 5021,
    PLACE_BUILDING = 5025,
    CHANGE_SETTLER_PRODUCTION = 5027,
    CHANGE_SUPPLY_SHARE = 5028,
    CHANGE_TRANSPORT_PRIORITY = 5029,
    CANCEL_VEHICLE = 5030,
    MAN_FULLY = 5031,
    CHANGE_MANNING = 5032,
    CHANGE_TOOL_ORDER = 5033,
    SET_WEAPON_SHARES = 5034,
    TOGGLE_SHARE_PRODUCTION = 5035,
    CHANGE_SPECIALIST_ORDER = 5039,
    CHANGE_VEHICLE_ORDER = 5040,
    SET_GROUP = 5041,
    SET_GOOD_STORED = 5044,
    CHANGE_SOLDIER_ORDER = 5047,
    CAST_SPELL = 5048,
    SCRAP_VEHICLE = 5049,
    SET_TRADE_RELATION = 5050,
    FIRST = 5001,
    LAST = 5050,
};

constexpr int MAX_IDS = CSgn_Logic::MAX_ID_BYTES / 2;

constexpr int32_t Pack(int high, int low) { return int32_t(uint32_t(high & 0xFFFF) << 16 | uint32_t(low & 0xFFFF)); }
constexpr int32_t PackPosition(int x, int y) { return Pack(y, x); }
constexpr int High(int32_t value) { return int(uint32_t(value) >> 16); }
constexpr int Low(int32_t value) { return int(uint32_t(value) & 0xFFFF); }
constexpr int16_t SignedHigh(int32_t value) { return int16_t(uint16_t(uint32_t(value) >> 16)); }
constexpr int16_t SignedLow(int32_t value) { return int16_t(uint16_t(uint32_t(value) & 0xFFFF)); }

// A command of the player; with ids, at most 100 of them go along.
CSgn_Logic Make(uint32_t type, int32_t first, int32_t second, int player, const uint16_t* ids = nullptr,
                size_t idCount = 0);
}  // namespace PlayerCommand
