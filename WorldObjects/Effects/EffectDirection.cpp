/*
 * Sorts a vector into sixteen sectors by comparing its parts along two rotated axes, without
 * trigonometry.
 */
#include "WorldObjects/Effects/EffectDirection.h"

int GetEffectDirection16(float x, float y)
{
    const float e = -(x + 0.6681786f * y);
    const float c = y - 0.6681786f * x;
    int q = 0;
    float f = 0.0f, g = 0.0f;
    if (e >= 0.0f && c >= 0.0f)
    {
        q = 0;
        f = e;
        g = c;
    }
    else if (e >= 0.0f)
    {
        q = 4;
        f = -c;
        g = e;
    }
    else if (c > 0.0f)
    {
        q = 12;
        f = c;
        g = -e;
    }
    else
    {
        q = 8;
        f = -e;
        g = -c;
    }
    // (1, 0) arrives with q = 8, f = 1, g = 0.668 and gives 10; the zero vector gives 1.
    if (f <= g)
        return f < 0.41421357f * g ? q : q + 1;
    return g > 0.41421357f * f ? q + 2 : q + 3;
}
