#pragma once
// The header of the ten building records, after the kind: which building
// the dialog shows, which of its buttons it offers, its slider and the
// owner's counts of the type.

#include <cstdint>

class CInfoFields;

class CBuildingInfo
{
public:
    static constexpr uint8_t NO_SLIDER = 255;

    // A count of the building manager as the record's byte holds it: 255
    // for every count beyond, never wrapped to a small number.
    static uint8_t CountByte(int count);

    uint8_t m_byBuildingType = 0;
    uint8_t m_byPeople = 0;
    uint8_t m_byOccupied = 0;       // the worker has moved in; a storage writes 0
    uint8_t m_byStopButton = 0;
    uint8_t m_byWorking = 0;        // the building's work flag
    uint8_t m_byWorkAreaButton = 0;
    uint8_t m_bySlider = 0;         // 0..100, NO_SLIDER hides it
    uint8_t m_bySites = 0;          // the owner's construction sites of the type
    uint8_t m_byFinished = 0;       // the owner's finished buildings of the type
    uint8_t m_byWorkerType = 0;     // while occupied, else 0

protected:
    void VisitBuildingFields(CInfoFields& fields);
};
