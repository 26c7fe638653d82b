/*
 * Turns the text of a lobby script into a list of commands and back. Read loads a file and hands
 * it to Parse, which cuts it into lines, skips blank and comment lines and gives each remaining
 * one to ParseLine. An error travels upwards as text: ParseLine says what is wrong, Parse puts the
 * line number before it and Read the path. The caller's list is replaced only after the last line
 * was accepted. Write and the parser share the SETTINGS table, so a setting's name and number stay
 * paired in both directions.
 */
#include "Main/LobbyScript.h"

#include <fstream>
#include <iterator>

namespace
{
// A setting's word in the script and the number that the command carries for it; Setting searches
// by either, SettingName by number.
struct SSetting
{
    const char* m_pName;
    int32_t m_iNumber;
};
// The slot-change record's setting numbers.
constexpr SSetting SETTINGS[] = {{"colour", 0}, {"people", 1}, {"team", 2}, {"fourth", 4}, {"status", 5}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits at spaces and tabs, runs of them counting as one. The words are views into the line, so
// the text behind it must outlive them. A blank line gives an empty list.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size())
    {
        while (at < line.size() && IsBlank(line[at])) ++at;
        const size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

// A decimal number of at most seven digits within [low, high].
bool Number(std::string_view word, int32_t low, int32_t high, int32_t& value)
{
    // Seven digits at most keep the sum below 10000000, so the int32_t cannot overflow. Leading
    // zeros count as digits: "0000007" is 7, while "00000007" is refused.
    if (word.empty() || word.size() > 7) return false;
    int32_t number = 0;
    for (char c : word)
    {
        // A sign is refused here as well, so "-1" can never be read as OWN_SLOT.
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high) return false;
    value = number;
    return true;
}

// Accepts the exact lower-case name or the single digit: "team" and "2" both give 2. "3" is in no
// table row and fails, leaving the setting unchanged.
bool Setting(std::string_view word, int32_t& setting)
{
    for (const SSetting& s : SETTINGS)
    {
        if (word == s.m_pName || (word.size() == 1 && word[0] == char('0' + s.m_iNumber)))
        {
            setting = s.m_iNumber;
            return true;
        }
    }
    return false;
}

// One line's command; empty `problem` when it is one.
SLobbyCommand ParseLine(std::string_view line, std::string& problem)
{
    using EKind = SLobbyCommand::EKind;
    SLobbyCommand command;
    const std::vector<std::string_view> words = Words(line);
    // Needs a line with at least one word; Parse skips blank lines before it calls.
    const std::string_view verb = words.front();
    // Sets the problem when the word count is outside the range and returns whether the line is
    // still good, so a caller looks at words[1] and beyond only after a true result.
    auto expectWords = [&](size_t low, size_t high, const char* form) {
        if (words.size() < low || words.size() > high) problem = std::string("expected \"") + form + "\"";
        return problem.empty();
    };
    if (verb == "search" || verb == "start" || verb == "leave")
    {
        command.m_eKind = verb == "search" ? EKind::SEARCH : verb == "start" ? EKind::START : EKind::LEAVE;
        expectWords(1, 1, verb == "search" ? "search" : verb == "start" ? "start" : "leave");
    }
    else if (verb == "join")
    {
        command.m_eKind = EKind::JOIN;
        if (expectWords(2, 2, "join <n>") &&
            !Number(words[1], 0, CLobbyScript::MAX_FOUND_GAMES - 1, command.m_iNumber))
            problem = "a found game's position is 0 to 19";
    }
    else if (verb == "kick")
    {
        command.m_eKind = EKind::KICK;
        if (expectWords(2, 2, "kick <slot>") && !Number(words[1], 1, 7, command.m_iNumber))
            problem = "the slot to kick is 1 to 7";
    }
    else if (verb == "wait")
    {
        command.m_eKind = EKind::WAIT;
        if (expectWords(2, 2, "wait <ms>") && !Number(words[1], 0, CLobbyScript::MAX_WAIT_MS, command.m_iNumber))
            problem = "a wait is 0 to 600000 ms";
    }
    else if (verb == "slot")
    {
        command.m_eKind = EKind::SLOT;
        // The empty branch keeps the problem that expectWords has just set and stops the later
        // branches from reading words that are not there.
        if (!expectWords(3, 4, "slot <setting> <up|down> [<slot>]")) {}
        else if (!Setting(words[1], command.m_iSetting))
            problem = "a setting is colour, people, team, fourth or status";
        else if (words[2] != "up" && words[2] != "down")
            problem = "a direction is up or down";
        else if (words.size() == 4 && !Number(words[3], 0, 7, command.m_iSlot))
            problem = "a slot is 0 to 7";
        // Runs for refused lines too, hence the second check of the word count.
        command.m_bUp = words.size() >= 3 && words[2] == "up";
    }
    else if (verb == "chat")
    {
        command.m_eKind = EKind::CHAT;
        // The text runs from the first quote to the last and is taken from the line itself,
        // because splitting into words would lose its blanks. Just "chat" may stand before it and
        // nothing but blanks after it.
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (open == std::string_view::npos || close == open || Words(line.substr(0, open)).size() != 1 ||
            !Words(line.substr(close + 1)).empty())
            problem = "expected chat \"<text>\"";
        else
        {
            command.m_Text = std::string(line.substr(open + 1, close - open - 1));
            if (command.m_Text.size() > CLobbyScript::MAX_CHAT_BYTES)
                problem = "a chat line holds at most 95 bytes";
            else if (command.m_Text.find('"') != std::string::npos)
                problem = "a chat line holds no double quote";
            for (char c : command.m_Text)
                if (static_cast<unsigned char>(c) < 32 || c == 127) problem = "a chat line holds printable characters";
        }
    }
    else
        problem = "unknown command \"" + std::string(verb.substr(0, 32)) + "\"";
    return command;
}
}  // namespace

bool CLobbyScript::Parse(std::string_view text, std::vector<SLobbyCommand>& commands, std::string& problem)
{
    if (text.size() > MAX_FILE_BYTES)
    {
        problem = "the script is larger than 64 KiB";
        return false;
    }
    // Collected apart, so that an error on a late line leaves the caller's commands as they were.
    std::vector<SLobbyCommand> read;
    size_t lineNumber = 0;
    for (size_t at = 0; at < text.size();)
    {
        // Skipped lines count too, so the number in a problem matches what an editor shows.
        ++lineNumber;
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Steps over the newline. On a last line without one this lands past the end, which also
        // ends the loop.
        at = end + 1;
        // Lines ending in CR LF would otherwise carry the CR into their last word, and "start"
        // would be unknown.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words.front().front() == '#') continue;
        std::string what;
        const SLobbyCommand command = ParseLine(line, what);
        if (!what.empty())
        {
            problem = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        }
        read.push_back(command);
    }
    commands = std::move(read);
    return true;
}

bool CLobbyScript::Read(const std::string& path, std::vector<SLobbyCommand>& commands, std::string& problem)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        problem = path + ": cannot be read";
        return false;
    }
    std::string text;
    char block[4096];
    // The last, shorter block makes read fail but still has a count, so it is appended before the
    // loop ends.
    while (file.read(block, sizeof block) || file.gcount() > 0)
    {
        text.append(block, size_t(file.gcount()));
        // Stops soon after the limit instead of loading a huge file; the text is then over the
        // limit and Parse refuses it.
        if (text.size() > MAX_FILE_BYTES) break;
    }
    if (!Parse(text, commands, problem))
    {
        problem = path + ": " + problem;
        return false;
    }
    return true;
}

// An unknown number gives "?", which Setting does not accept when the line is read again.
const char* CLobbyScript::SettingName(int32_t setting)
{
    for (const SSetting& s : SETTINGS)
        if (s.m_iNumber == setting) return s.m_pName;
    return "?";
}

// Checks no ranges: the text reads back only if the commands keep the limits that Parse enforces.
std::string CLobbyScript::Write(const std::vector<SLobbyCommand>& commands)
{
    using EKind = SLobbyCommand::EKind;
    std::string text;
    for (const SLobbyCommand& c : commands)
    {
        switch (c.m_eKind)
        {
        case EKind::SEARCH: text += "search"; break;
        case EKind::JOIN: text += "join " + std::to_string(c.m_iNumber); break;
        case EKind::CHAT: text += "chat \"" + c.m_Text + "\""; break;
        case EKind::SLOT:
            text += std::string("slot ") + SettingName(c.m_iSetting) + (c.m_bUp ? " up" : " down");
            // The own slot is written by leaving the word out, which Parse turns back into
            // OWN_SLOT through the command's default.
            if (c.m_iSlot != SLobbyCommand::OWN_SLOT) text += " " + std::to_string(c.m_iSlot);
            break;
        case EKind::KICK: text += "kick " + std::to_string(c.m_iNumber); break;
        case EKind::START: text += "start"; break;
        case EKind::WAIT: text += "wait " + std::to_string(c.m_iNumber); break;
        case EKind::LEAVE: text += "leave"; break;
        }
        text += '\n';
    }
    return text;
}
