#pragma once
// Thrown when the installation's game data holds a value the game cannot
// use: the text names the file, the record and the field, so that a user
// knows what to mend or reinstall. The game refuses to start on it rather
// than play on other values than every other machine.

#include <string>

#include "libs/support/VHException.h"

class CDataRefusedException : public CVHException
{
public:
    explicit CDataRefusedException(std::string text) : m_Text(std::move(text)) {}

    bool GetErrorMessage(char* buffer, unsigned size) override;
    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Text;
};
