#pragma once
// The checksum of the data that steers the simulation, which a machine
// sends when it joins a network game so that machines on different data
// never play together: the join's four configuration files, then the game
// data files the logic reads and the configuration files that hold the
// logic's own sections, summed into one 32-bit value.

#include <cstdint>
#include <string>
#include <vector>

// The checksum of one file (CRC-16/ARC with its two bytes exchanged, as
// the base library gives it); 0 for a file that cannot be read, with a
// trace line unless quiet.
uint32_t CalcFileCrc(const char* name, bool quiet);

// The installation's files the configuration sum covers, in their order.
std::vector<std::string> GetConfigChecksumFiles();

// The 32-bit sum of the checksums of those files.
uint32_t CalcConfigChecksum();
