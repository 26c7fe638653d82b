#pragma once
// The texts of the language file by number (0..2308), kept by the shell's
// string engine. The null has no texts: every look-up answers null.

class IStringEngine
{
public:
    static constexpr int HIGHEST_TEXT = 2308;

    virtual ~IStringEngine() = default;
    // Null for an empty text or a number outside 0..2308.
    virtual const char* GetString(int number) const = 0;

    static IStringEngine& Null();
};
