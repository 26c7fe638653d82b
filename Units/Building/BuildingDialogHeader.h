#pragma once
// The part of a building dialog's header that every building fills alike:
// which building the dialog shows and the owner's counts of its type.

class CBuilding;
class CBuildingInfo;

class CBuildingDialogHeader
{
public:
    // Type, people and the owner's sites and finished buildings of the
    // type; the buttons, the slider and the worker are the role's.
    static void Fill(const CBuilding& building, CBuildingInfo& record);
    // The dialog of a building without work of its own (residence,
    // eye-catcher): the header with the work flag and no slider.
    static void ShowWithoutWork(const CBuilding& building, bool refresh);
};
