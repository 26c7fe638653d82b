/*
 * Builds and compares the messages posted to settlers, buildings and piles. Senders normally go
 * through the static builders, which put each value into the argument slot meant for that event.
 * The slots differ from event to event, so a builder and the receiver that reads its event have to
 * change together. An event's own data is five integers, so a plain copy is enough to queue one. A
 * single field walk, Fields, is declared for both writing and reading, which keeps the two in the
 * same order.
 */
#pragma once
// The record by which one part of the game tells an entity that something
// happened: an event type (1..27, defined by the receiving class) and four
// arguments. A value: the sender builds one, posts it (the receiver queues
// a copy) and lets it go.

#include <cstdint>
#include <iosfwd>

#include "BaseLib/Persistence.h"
#include "WorldCore/BuildingEvents.h"
#include "WorldCore/PileEvents.h"
#include "WorldCore/SettlerEvents.h"

class CEntityEvent : public CPersistence
{
public:
    static constexpr const char* CLASS_NAME = "CEntityEvent";
    static constexpr uint32_t VERSION = 1;
    static uint32_t s_uClassID;

    CEntityEvent() = default;
    // Must stay implicit: the builders below return braced lists, which an explicit constructor
    // would reject. Omitted arguments become 0, so Work(12) carries the arguments 0, 12, 0, 0.
    CEntityEvent(int32_t type, int32_t arg0 = 0, int32_t arg1 = 0, int32_t arg2 = 0, int32_t arg3 = 0)
        : m_iType(type), m_aiArgs{arg0, arg1, arg2, arg3}
    {
    }
    explicit CEntityEvent(std::istream& stream);

    // Named forms of the events in use, with their arguments where the
    // receivers read them.
    static CEntityEvent Work(int building) { return {SettlerEvent::WORK, 0, building}; }
    static CEntityEvent RunList(int list, int target) { return {SettlerEvent::RUN_LIST, 0, 0, list, target}; }
    // The target goes into the last slot and argument 2 stays 0: CastSpell(5, 2, 900) carries 5,
    // 2, 0, 900.
    static CEntityEvent CastSpell(int spell, int player, int target)
    {
        return {SettlerEvent::CAST_SPELL, spell, player, 0, target};
    }
    static CEntityEvent Gather(int entity, int32_t position) { return {SettlerEvent::GATHER, 0, 0, entity, position}; }
    static CEntityEvent Plant(int plant, int32_t position) { return {SettlerEvent::PLANT, 0, 0, plant, position}; }
    static CEntityEvent Stop(int building = 0) { return {SettlerEvent::STOP, 0, building}; }
    static CEntityEvent Start(int building = 0) { return {SettlerEvent::START, 0, building}; }
    static CEntityEvent Voided(int id = 0, int extra = 0) { return {SettlerEvent::VOIDED, 0, id, extra}; }
    static CEntityEvent Carry(int source, int target) { return {SettlerEvent::CARRY, 0, 0, source, target}; }
    // Uses the slots of Carry for pile and vehicle, but argument 1 is fixed at 1 where Carry sends
    // 0.
    static CEntityEvent LoadVehicle(int pile, int vehicle) { return {SettlerEvent::LOAD_VEHICLE, 0, 1, pile, vehicle}; }
    // The event type alone does not identify a command; the kind in argument 0 selects it.
    static CEntityEvent Command(int kind, int flags, int32_t cell, int extra)
    {
        return {SettlerEvent::COMMAND, kind, flags, cell, extra};
    }
    static CEntityEvent GoTo(int flags, int32_t cell, int extra = 0)
    {
        return Command(SettlerCommand::GO_TO, flags, cell, extra);
    }
    static CEntityEvent Become(int type) { return {SettlerEvent::BECOME, 0, type}; }
    static CEntityEvent FetchToolAndBecome(int type, int toolPile)
    {
        return {SettlerEvent::FETCH_TOOL_AND_BECOME, 0, type, toolPile};
    }
    // The building sits in argument 2 here, but in argument 3 in FetchToolAndBecomeAt, where the
    // tool pile takes argument 2.
    static CEntityEvent BecomeAt(int type, int building) { return {SettlerEvent::BECOME_AT, 0, type, building}; }
    static CEntityEvent FetchToolAndBecomeAt(int type, int toolPile, int building)
    {
        return {SettlerEvent::FETCH_TOOL_AND_BECOME_AT, 0, type, toolPile, building};
    }
    static CEntityEvent BoardVehicle(int vehicle) { return {SettlerEvent::BOARD_VEHICLE, 0, vehicle}; }
    // The flag tells that housing is inactive, so true is sent as 1.
    static CEntityEvent Housing(bool inactive) { return {SettlerEvent::HOUSING, 0, inactive ? 1 : 0}; }
    static CEntityEvent ManFully() { return CEntityEvent(BuildingEvent::MAN_FULLY); }
    static CEntityEvent ChangeManning(int row, int amount) { return {BuildingEvent::CHANGE_MANNING, row, amount}; }
    static CEntityEvent OpenPile() { return CEntityEvent(PileEvent::OPEN); }
    static CEntityEvent ClosePile() { return CEntityEvent(PileEvent::CLOSE); }
    CEntityEvent(const CEntityEvent&) = default;
    CEntityEvent& operator=(const CEntityEvent&) = default;

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;

    bool operator==(const CEntityEvent& other) const
    {
        // Two events are equal when the type and the four arguments match, including arguments the
        // event type leaves at 0.
        return m_iType == other.m_iType && m_aiArgs[0] == other.m_aiArgs[0] && m_aiArgs[1] == other.m_aiArgs[1] &&
               m_aiArgs[2] == other.m_aiArgs[2] && m_aiArgs[3] == other.m_aiArgs[3];
    }

    int32_t m_iType = 0;
    int32_t m_aiArgs[4] = {};

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
