/*
 * Passes the process arguments and standard streams to RunKScript and returns its exit code.
 */
#include "tools/kscript/KScript.h"

#include <iostream>

int main(int argc, char** argv) { return RunKScript(argc, argv, std::cout, std::cerr); }
