#pragma once
// The older script dialect the game's scripts are written in, run on the
// embedded interpreter: a translator for every text the game runs and a
// prelude that gives the old globals. The translator works on tokens, so
// strings and comments are never changed, and it keeps every line where it
// was, so error lines name the author's line.
//
//   %name (an upvalue)            -> name (later assignments then show)
//   --[[ in a line comment        -> stays a line comment
//   $debug / $nodebug lines       -> dropped; any other $ line is refused
//   for in break true false       -> _for _in _break _true _false
//   ^ (power)                     -> refused with its line: the old dialect
//                                    had none without a mathematics library
//   [[ ... ]] (may nest)          -> a long string of a level it cannot end
//   a leading 0x1B (binary chunk) -> refused

#include <cstddef>
#include <string>

class CScriptDialect
{
public:
    // Translates an old-dialect text; false with a message naming the line
    // when the text uses what the dialect refuses.
    static bool Translate(const char* pText, size_t length, std::string& out, std::string& error);
    // Translate, after refusing a binary chunk and a text over the limit.
    static bool Prepare(const char* pText, size_t length, std::string& out, std::string& error);
    // The prelude run first in every state (written for the interpreter,
    // not translated).
    static const char* GetPrelude();
};
