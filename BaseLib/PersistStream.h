#pragma once
// The text form of persistent objects: typed readers that throw
// CPersistence::SerialError on a failed stream, escaped characters and
// quoted strings, and streams fixed to the classic "C" locale so that the
// text is the same whatever locale the user runs. On the persistence
// streams the readers and writers work on the buffer; on any other stream
// through formatted input and output, with the same text and results.

#include "BaseLib/PersistInStream.h"
#include "BaseLib/PersistOutStream.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// Typed readers: one value by formatted input (leading white space skipped).
int8_t ReadInt8(std::istream& stream);      // a signed 16-bit number, its low 8 bits
uint8_t ReadUInt8(std::istream& stream);    // a signed 16-bit number, its low 8 bits
int16_t ReadInt16(std::istream& stream);
uint16_t ReadUInt16(std::istream& stream);
int32_t ReadInt32(std::istream& stream);
uint32_t ReadUInt32(std::istream& stream);
uint32_t ReadULong(std::istream& stream);
// 0 or 1; any other number is a stream error.
bool ReadBool(std::istream& stream);
double ReadDouble(std::istream& stream);
// Skips blanks, takes the characters up to the next blank (at most 251)
// and converts them as a number in the "C" locale.
double ReadFloatToken(std::istream& stream);
char ReadChar(std::istream& stream);
char ReadEscapedCharValue(std::istream& stream);
std::string ReadQuotedString(std::istream& stream);

// Integer writers: a blank, the number in decimal, a blank; a boolean as 0 or 1.
void WriteInteger(std::ostream& stream, int64_t value);
inline void WriteInt8(std::ostream& stream, int8_t value) { WriteInteger(stream, value); }
inline void WriteUInt8(std::ostream& stream, uint8_t value) { WriteInteger(stream, value); }
inline void WriteInt16(std::ostream& stream, int16_t value) { WriteInteger(stream, value); }
inline void WriteUInt16(std::ostream& stream, uint16_t value) { WriteInteger(stream, value); }
inline void WriteInt32(std::ostream& stream, int32_t value) { WriteInteger(stream, value); }
inline void WriteUInt32(std::ostream& stream, uint32_t value) { WriteInteger(stream, value); }
inline void WriteBool(std::ostream& stream, bool value) { WriteInteger(stream, value ? 1 : 0); }

// Writes a blank, the shortest text that reads back as the same value, a blank.
void WriteFloat(std::ostream& stream, float value);
void WriteDouble(std::ostream& stream, double value);

// A float as 18 significant digits between blanks, the form in which draw
// offsets and walking steps are stored; a value that is not finite is
// written as 0, and read back as 0.
void WritePreciseFloat(std::ostream& stream, float value);
float ReadPreciseFloat(std::istream& stream);

// A backslash as two backslashes; printable ASCII other than the delimiter
// as itself; anything else as a backslash and two hexadecimal digits.
void WriteEscapedChar(std::ostream& stream, char c, char delimiter);
// A blank, a double quote, the escaped characters, a double quote, a blank.
void WriteQuotedString(std::ostream& stream, const char* text);
void WriteQuotedString(std::ostream& stream, const std::string& text);

// Reads one character in the escaped form; returns true when it came
// escaped. A malformed escape sets the stream's fail state.
bool ReadEscapedChar(std::istream& stream, char& c, bool skipWhiteSpace);
// Reads a quoted string; a missing opening quote or a malformed escape
// sets the stream's fail state.
void ReadQuotedString(std::istream& stream, std::string& text);
