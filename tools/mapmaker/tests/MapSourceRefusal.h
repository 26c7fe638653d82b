#pragma once
// A map source the parser must refuse, naming the line at fault.

#include <gtest/gtest.h>

#include "tools/mapmaker/MapSource.h"

inline void ExpectRefusedAtLine(const char* text, int line)
{
    try
    {
        CMapSource::Parse(text);
        ADD_FAILURE() << "accepted: " << text;
    }
    catch (const CMapSourceError& e)
    {
        EXPECT_EQ(e.GetLine(), line) << text << " -> " << e.what();
    }
}
