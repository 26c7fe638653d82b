#include <gtest/gtest.h>

#include <string>

#include "libs/support/tests/ProbeRunner.h"

namespace {

// In a fresh process, before any level is touched: levels 1, 2, 3 and 5
// write, every other number up to one past the table stays silent; of the
// last level and the one past the table only the last can be enabled, and
// disabled again.
TEST(TraceLevelDefaults, OnlyLevelsOneToThreeAndFiveWriteAfterStartUp) {
    CProbeFolder folder;
    const SProbeResult result = folder.Run({"levels"});
    ASSERT_TRUE(result.Exited(0)) << result.strErr;
    const std::string text = folder.Read("Log/Levels001.txt");
    const std::string expected = "level 1\r\nlevel 2\r\nlevel 3\r\nlevel 5\r\nenabled 199\r\n";
    // Between the opening stamp and the closing one: exactly these lines.
    EXPECT_NE(text.find("Trace file opened.\r\n\r\n" + expected + "\r\n["), std::string::npos) << text;
}

}  // namespace
