// kzchunk: lists the chunks of map files and saved games.

#include "tools/chunktool/ChunkListing.h"

#include <iostream>

int main(int argc, char** argv)
{
    return RunChunkTool(argc, argv, std::cout, std::cerr);
}
