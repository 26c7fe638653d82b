/*
 * Checks that TraceF leaves the trace file untouched even with every level from 1 up switched on.
 */
#include "BaseLib/TraceF.h"

#include "TraceCapture.h"

#include "libs/support/Tallowkit.h"

#include <gtest/gtest.h>

#include <string>

TEST(TraceFTest, FormatsButNeverWrites)
{
    const CTraceCapture trace;
    for (uint32_t level = 1; level < TALLOWKIT_LEVEL_COUNT; ++level)
        TallowkitEnableTraceLevel(level);

    TraceF("LOAD: Invalid filetype %i %i", 30, 31);
    // Longer than the 2047 characters a line holds: cut, and still silent.
    TraceF("%s", std::string(5000, 'w').c_str());
    // Written past TraceF, this line proves that the file works; without it the two checks for
    // missing text would also pass on a dead trace.
    TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, "visible line");

    const std::string text = trace.GetText();
    EXPECT_NE(text.find("visible line"), std::string::npos) << "the trace file is not written at all";
    EXPECT_EQ(text.find("Invalid filetype"), std::string::npos);
    EXPECT_EQ(text.find("www"), std::string::npos);
}
