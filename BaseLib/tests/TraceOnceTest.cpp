#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BaseLib/TraceOnce.h"
#include "BaseLib/tests/TraceCapture.h"

namespace
{
int Count(const std::string& text, const std::string& line)
{
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

// Each line is written once until the lines are rearmed, then once more;
// a line that is gone leaves the others rearmable.
TEST(TraceOnceTest, OnceUntilRearmedAndLinesThatGoLeaveTheRest)
{
    const CTraceOnce first("trace-once test: first line");
    auto second = std::make_unique<CTraceOnce>("trace-once test: second line");
    const CTraceOnce third("trace-once test: third line");
    CTraceCapture capture;
    for (int i = 0; i < 3; ++i)
    {
        first();
        (*second)();
    }
    EXPECT_EQ(Count(capture.GetText(), "trace-once test: first line"), 1);
    EXPECT_EQ(Count(capture.GetText(), "trace-once test: second line"), 1);
    second.reset();
    CTraceOnce::RearmAll();
    first();
    first();
    third();
    EXPECT_EQ(Count(capture.GetText(), "trace-once test: first line"), 2);
    EXPECT_EQ(Count(capture.GetText(), "trace-once test: third line"), 1);
}
}  // namespace
