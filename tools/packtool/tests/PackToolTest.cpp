#include "tools/packtool/PackTool.h"
#include <gtest/gtest.h>
TEST(PackTool, Placeholder) {}
