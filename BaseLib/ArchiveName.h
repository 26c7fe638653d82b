#pragma once
// Names inside pack archives compare without regard to ASCII letter case.

#include <string_view>

int CompareArchiveNames(std::string_view a, std::string_view b);
inline bool ArchiveNamesEqual(std::string_view a, std::string_view b) { return CompareArchiveNames(a, b) == 0; }
inline bool ArchiveNameLess(std::string_view a, std::string_view b) { return CompareArchiveNames(a, b) < 0; }
