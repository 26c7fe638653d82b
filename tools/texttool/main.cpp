// texttool: builds the language files of the installation from their
// readable sources.

#include "tools/texttool/TextSource.h"

#include <iostream>

int main(int argc, char** argv)
{
    return RunTextTool(argc, argv, std::cout, std::cerr);
}
