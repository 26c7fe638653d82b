#pragma once
// The Dark Tribe's land rules as the map objects reach them: a shadow herb
// spreads dark land around itself as it grows. The economy's Dark Tribe
// object implements it; the null spreads nothing.

class IDarkTribe
{
public:
    virtual ~IDarkTribe() = default;

    virtual void SpreadDarkLand(int x, int y, bool spread) = 0;
    virtual void MakeLandGreen(int x, int y, int player) = 0;

    static IDarkTribe& Null();
};
