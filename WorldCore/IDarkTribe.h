#pragma once
// The Dark Tribe's rules as the map objects and units reach them: a shadow
// herb spreads dark land around itself as it grows, the dark temple hands
// on its idle slaves. The economy's Dark Tribe object implements it; the
// null changes nothing.

class IDarkTribe
{
public:
    virtual ~IDarkTribe() = default;

    virtual void SpreadDarkLand(int x, int y, bool spread) = 0;
    virtual void MakeLandGreen(int x, int y, int player) = 0;
    // A slaved settler without work is given some.
    virtual void AssignSlavedSettler(int settlerId) = 0;
    // A mushroom farmer made at the tribe's temple for the farm: its id,
    // 0 when none was made, -1 without a farm or a complete temple.
    virtual int CreateFarmWorker(int farmId) = 0;
    // The settler walks to its player's temple: 1; without one it goes
    // back to its own work: 0; -1 for anything but a settler.
    virtual int SendToDarkTemple(int settlerId, int value) = 0;
    // A settler the tribe sent to a building leaves it: the building drops
    // it from its list, and a farm counts one helper less.
    virtual void ReleaseHelper(int buildingId, int settlerId) = 0;

    static IDarkTribe& Null();
};
