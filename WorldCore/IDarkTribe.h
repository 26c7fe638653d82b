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

    static IDarkTribe& Null();
};
