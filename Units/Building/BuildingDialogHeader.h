#pragma once
// The header that every building's dialog starts with: which building it
// shows, which of its buttons it offers, its slider and the owner's counts
// of the type. A role fills what differs and hands it to the dialogs.

#include <cstdint>

class CBuilding;

struct SBuildingDialogHeader
{
    static constexpr uint8_t NO_SLIDER = 255;

    // Type, people and the owner's sites and finished buildings of the
    // type; every other field 0.
    static SBuildingDialogHeader Of(const CBuilding& building);

    uint8_t m_byBuildingType = 0;
    uint8_t m_byPeople = 0;
    uint8_t m_byOccupied = 0;
    uint8_t m_byStopButton = 0;
    uint8_t m_byWorking = 0;
    uint8_t m_byWorkAreaButton = 0;
    uint8_t m_bySlider = 0;
    uint8_t m_bySites = 0;
    uint8_t m_byFinished = 0;
    uint8_t m_byWorkerType = 0;

    bool operator==(const SBuildingDialogHeader&) const = default;
};
