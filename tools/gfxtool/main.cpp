// gfxtool: builds the graphics sets of the installation from their
// readable sources.

#include "tools/gfxtool/GfxTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return RunGfxTool(argc, argv, std::cout, std::cerr);
}
