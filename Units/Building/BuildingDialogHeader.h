#pragma once
// The part of a building dialog's header that every building fills alike
// (which building the dialog shows and the owner's counts of its type),
// and the published header-only record of the buildings without goods.

class CBuilding;
class CBuildingInfo;
class CBuildingInfoEx;

class CBuildingDialogHeader
{
public:
    // Type, people and the owner's sites and finished buildings of the
    // type; the buttons, the slider and the worker are the role's.
    static void Fill(const CBuilding& building, CBuildingInfo& record);
    // The published header-only record, cleared and filled as above.
    static CBuildingInfoEx& Begin(const CBuilding& building);
    // Sends the published header-only record (602 to open, 604 to refresh).
    static void Send(bool refresh);
    // The dialog of a building without work of its own (residence,
    // eye-catcher): the header with the work flag and no slider.
    static void ShowWithoutWork(const CBuilding& building, bool refresh);
};
