#pragma once
// The Dark Tribe's land rules: dark land spreads from shadow herbs and dark
// gardeners and is turned green again by the other peoples' gardeners.
// Dark land is bit 0x04 of the flag layer; a decoration standing on a cell
// that changes becomes its dark counterpart or turns back, and a Dark Tribe
// building that a gardener encloses in green land goes. Each change is told
// to the graphics library and the computer players. Its temple (or else its
// fortress) takes back the tribe's farmers and idle slaves.

#include "WorldCore/IDarkTribe.h"

class CDarkTribe final : public IDarkTribe
{
public:
    // The program's rule object; the world installs it to serve the map
    // objects while it exists.
    CDarkTribe() = default;
    CDarkTribe(const CDarkTribe&) = delete;
    CDarkTribe& operator=(const CDarkTribe&) = delete;

    // Darkens the cell (and, with spread, of its six neighbours the sixth
    // always and each other one three times in four, drawn from the game
    // random generator).
    void SpreadDarkLand(int x, int y, bool spread) override;
    // Turns the cell green again.
    void MakeLandGreen(int x, int y, int player) override;
    // A slaved settler goes to the farm that needs it most, else to the
    // player's temple.
    void AssignSlavedSettler(int settlerId) override;
    // Of the player's complete farms in the slave's walking area with
    // fewer than five slaves, the one with fewest, a nearer one winning
    // by 50 cells a slave; 0 when none.
    static int FindFarmForSlave(int slaveId);
    static void AssignToFarm(int slaveId, int farmId);

    // The player's first complete dark temple, else its first complete
    // fortress; 0 when it has neither.
    static int FindDarkTemple(int player);
    int CreateFarmWorker(int farmId) override;
    int SendToDarkTemple(int settlerId, int value) override;
    // A farm's helper is detached (its count falls); any other building
    // only drops the settler from its list.
    void ReleaseHelper(int buildingId, int settlerId) override;

    void SetDarkLandCell(int x, int y, bool dark, int player);
    // Neighbours that are enclosed by cells of the state follow it.
    void FillEnclosedNeighbours(int x, int y, bool dark, int player);
    // The decoration on the cell becomes the counterpart of its type for
    // the state, where it can stand; then the cell takes the state.
    void ConvertObjectAt(int objectId, int x, int y, bool dark);
    // Walks around the blocked area next to the cell over cells of the
    // state that carry the ring marks; true when the walk comes round
    // within its 16,384 steps.
    bool CirclesBlockedArea(int x, int y, bool dark) const;

private:
    // The dark bit of the cell, told to the graphics library.
    static void SetDarkBit(int x, int y, bool dark);
    // What a ring of the state closed at the cell encloses follows it: a
    // decoration, or a Dark Tribe building that a gardener's green land
    // surrounds.
    void ActOnEnclosedArea(int x, int y, bool dark, int player);
};

extern CDarkTribe g_DarkTribe;
