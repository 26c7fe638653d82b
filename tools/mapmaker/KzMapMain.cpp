// kzmap: builds map files from readable sources and lists containers.

#include <iostream>

#include "tools/mapmaker/MapFileWriter.h"

int main(int argc, char** argv)
{
    return RunMapTool(argc, argv, std::cout, std::cerr);
}
