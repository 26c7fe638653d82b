// packtool: builds a pack archive from folders, or lists one.

#include "tools/packtool/PackTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return RunPackTool(argc, argv, std::cout, std::cerr);
}
