#pragma once
// Number conversions of configuration text. Like atoi and atof (leading
// blanks, a sign, then as many characters as form a number; 0 when none),
// but defined for every input: integers saturate at the int range instead
// of overflowing, and floats are read the same whatever the user's locale.

int ConfigAtoi(const char* pszText);
float ConfigAtof(const char* pszText);
