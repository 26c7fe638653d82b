#pragma once
// The local player's selection as the map objects reach it: a killed entity
// leaves it. The input processor implements it.

class IEntitySelection
{
public:
    virtual ~IEntitySelection() = default;
    // Takes the id out of the selection and clears its mark.
    virtual void RemoveFromSelection(int entityId) = 0;

    // No input processor: there is no selection to leave.
    static IEntitySelection& Null();
};
