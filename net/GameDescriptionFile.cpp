#include "net/GameDescriptionFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

namespace GameDescription
{
const char* const OPEN_ERROR_TEXT =
    "Error (I0) reading internet game description file! File seems to be damaged!\nPlease try again!\n\n\n"
    "Fehler (I0) beim Einlesen der Internetspiel-Verbindungsdatei. Die Datei ist möglicherweise beschädigt!\n"
    "Bitte versuchen Sie es erneut!";

void SDescription::ForgetSessionId()
{
    // Volatile writes, so that the clearing is not dropped as dead stores.
    volatile char* p = m_SessionId.data();
    for (size_t i = 0; i < m_SessionId.size(); ++i) p[i] = 0;
    m_SessionId.clear();
    m_SessionId.shrink_to_fit();
}

std::string SReadResult::Message() const
{
    const char* what = "";
    switch (m_eRefusal)
    {
    case ERefusal::NONE: return "internet game file read";
    case ERefusal::BAD_FILE_NAME: what = "the file name is not a plain file name"; break;
    case ERefusal::CANNOT_OPEN: what = "the file cannot be opened"; break;
    case ERefusal::TOO_LARGE: what = "the file is too large"; break;
    case ERefusal::MISSING_KEY: what = "a key is missing"; break;
    case ERefusal::NO_LINE_FEED: what = "a text value has no line feed"; break;
    case ERefusal::TEXT_TOO_LONG: what = "a text value is too long"; break;
    case ERefusal::BAD_NUMBER: what = "a value is not a number"; break;
    case ERefusal::OUT_OF_RANGE: what = "a value is out of its range"; break;
    case ERefusal::BAD_ADDRESS: what = "a value is not a dotted IPv4 address"; break;
    case ERefusal::OTHER_PRODUCT: what = "the file is for another product"; break;
    }
    std::string line = std::string("internet game file refused: ") + what;
    if (!m_Key.empty()) line += " (" + m_Key + ")";
    return line;
}

bool ParseDottedAddress(std::string_view text, uint32_t& address)
{
    uint32_t value = 0;
    size_t at = 0;
    for (int part = 0; part < 4; ++part)
    {
        if (part > 0)
        {
            if (at >= text.size() || text[at] != '.') return false;
            ++at;
        }
        unsigned number = 0;
        size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4)
        {
            number = number * 10 + unsigned(text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || digits > 3 || number > 255) return false;
        value |= uint32_t(number) << (8 * part);
    }
    if (at != text.size()) return false;
    address = value;
    return true;
}

std::string DottedAddress(uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address & 0xFFu, (address >> 8) & 0xFFu, (address >> 16) & 0xFFu,
                  address >> 24);
    return text;
}

namespace
{
// One pass over the file's text; the first refusal stops it.
class CReader
{
public:
    CReader(std::string_view text, SReadResult& result) : m_Text(text), m_Result(result) {}

    bool Failed() const { return !m_Result.Ok(); }

    // Where the key starts, searched from `from`, or npos (the refusal set
    // when the key is required).
    size_t Find(const std::string& key, size_t from, bool required = true)
    {
        if (Failed()) return std::string_view::npos;
        const size_t at = from > m_Text.size() ? std::string_view::npos : m_Text.find(key, from);
        if (at == std::string_view::npos && required) Refuse(ERefusal::MISSING_KEY, key);
        return at;
    }

    // The text value of the key found at `at`.
    std::string Text(const std::string& key, size_t at, size_t maxBytes)
    {
        if (Failed() || at == std::string_view::npos) return {};
        const size_t start = at + key.size();
        const size_t end = m_Text.find('\n', start);
        if (end == std::string_view::npos)
        {
            Refuse(ERefusal::NO_LINE_FEED, key);
            return {};
        }
        size_t last = end;
        if (last > start && m_Text[last - 1] == '\r') --last;
        if (last - start > maxBytes)
        {
            Refuse(ERefusal::TEXT_TOO_LONG, key);
            return {};
        }
        return std::string(m_Text.substr(start, last - start));
    }

    std::string Text(const std::string& key, size_t maxBytes = MAX_TEXT_BYTES)
    {
        return Text(key, Find(key, 0), maxBytes);
    }

    // The number of the key found at `at`, checked against [low, high].
    int64_t Number(const std::string& key, size_t at, int64_t low, int64_t high)
    {
        if (Failed() || at == std::string_view::npos) return low;
        size_t pos = at + key.size();
        bool negative = false;
        if (pos < m_Text.size() && (m_Text[pos] == '-' || m_Text[pos] == '+'))
        {
            negative = m_Text[pos] == '-';
            ++pos;
        }
        int64_t value = 0;
        size_t digits = 0;
        while (pos < m_Text.size() && m_Text[pos] >= '0' && m_Text[pos] <= '9')
        {
            if (value > (int64_t(1) << 40))
            {
                Refuse(ERefusal::OUT_OF_RANGE, key);
                return low;
            }
            value = value * 10 + (m_Text[pos] - '0');
            ++pos;
            ++digits;
        }
        const bool ended = pos == m_Text.size() || m_Text[pos] == '\n' || m_Text[pos] == '\r' ||
                           m_Text[pos] == ' ' || m_Text[pos] == '\t';
        if (digits == 0 || !ended)
        {
            Refuse(ERefusal::BAD_NUMBER, key);
            return low;
        }
        if (negative) value = -value;
        if (value < low || value > high)
        {
            Refuse(ERefusal::OUT_OF_RANGE, key);
            return low;
        }
        return value;
    }

    int64_t Number(const std::string& key, int64_t low, int64_t high)
    {
        return Number(key, Find(key, 0), low, high);
    }

    void Refuse(ERefusal refusal, const std::string& key)
    {
        if (Failed()) return;
        m_Result.m_eRefusal = refusal;
        m_Result.m_Key = key;
    }

private:
    std::string_view m_Text;
    SReadResult& m_Result;
};

constexpr int64_t INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr int64_t INT32_HIGH = std::numeric_limits<int32_t>::max();

std::string Indexed(const char* stem, int index) { return stem + std::to_string(index) + "="; }
}  // namespace

SReadResult ParseDescription(std::string_view text, uint8_t productId)
{
    SReadResult result;
    SDescription& d = result.m_Description;
    CReader reader(text, result);

    d.m_iGameId = int32_t(reader.Number("GameID=", INT32_LOW, INT32_HIGH));
    d.m_GameName = reader.Text("GameName=", MAX_GAME_NAME_BYTES);
    d.m_bySavedGame = uint8_t(reader.Number("SaveGame=", 0, 1));

    const size_t mapKey = reader.Find("MapName=", 0);
    d.m_MapName = reader.Text("MapName=", mapKey, MAX_TEXT_BYTES);
    if (!reader.Failed() && d.m_MapName.empty()) reader.Refuse(ERefusal::OUT_OF_RANGE, "MapName=");

    const size_t mapValue = mapKey == std::string_view::npos ? 0 : mapKey + 8;
    const size_t clanKey = reader.Find("IsClanGame=", mapValue);
    d.m_byClanGame = uint8_t(reader.Number("IsClanGame=", clanKey, 0, 1));
    const size_t ladderKey = reader.Find("IsLadderGame=", clanKey, false);
    if (ladderKey != std::string_view::npos)
        d.m_byLadderGame = reader.Number("IsLadderGame=", ladderKey, INT32_LOW, INT32_HIGH) == 1 ? 1 : 0;
    const size_t productFrom = ladderKey != std::string_view::npos ? ladderKey : clanKey;
    d.m_iProductId = int32_t(reader.Number("ProductID=", reader.Find("ProductID=", productFrom), INT32_LOW, INT32_HIGH));
    if (!reader.Failed() && uint8_t(d.m_iProductId & 0xFF) != productId)
        reader.Refuse(ERefusal::OTHER_PRODUCT, "ProductID=");

    d.m_iGameMode = int32_t(reader.Number("GameMode=", 1, 5));
    d.m_iResources = int32_t(reader.Number("Resources=", 0, 2)) + 1;
    d.m_iTeams = int32_t(reader.Number("NumberOfTeams=", 2, MAX_PLAYERS));
    // The count is checked before any player is read.
    d.m_iPlayers = int32_t(reader.Number("NumberOfPlayers=", 2, MAX_PLAYERS));

    for (int i = 0; i < d.m_iPlayers && !reader.Failed(); ++i)
    {
        SPlayer& player = d.m_aPlayers[size_t(i)];
        const std::string ipKey = Indexed("PlayerIP", i);
        const std::string address = reader.Text(ipKey);
        if (!reader.Failed() && !ParseDottedAddress(address, player.m_uAddress))
            reader.Refuse(ERefusal::BAD_ADDRESS, ipKey);
        player.m_Name = reader.Text(Indexed("PlayerName", i));
        player.m_iChannelId = int32_t(reader.Number(Indexed("PlayerID", i), INT32_LOW, INT32_HIGH));
        if (d.m_byClanGame) player.m_ClanShortcut = reader.Text(Indexed("ClanShortcut", i));
    }

    d.m_SessionId = reader.Text("SessionID=");
    d.m_ProcedureServer = reader.Text("ProcedureServer=");
    d.m_uProcedurePort = uint16_t(reader.Number("ProcedureServerPort=", 0, 65535));

    if (!result.Ok())
    {
        // Nothing half-read leaves the reader, least of all the secret.
        d.ForgetSessionId();
        d = SDescription{};
    }
    return result;
}

SReadResult ReadDescriptionFile(const std::string& folder, const std::string& name, uint8_t productId)
{
    SReadResult refused;
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos)
    {
        refused.m_eRefusal = ERefusal::BAD_FILE_NAME;
        return refused;
    }
    std::ifstream file(folder + "/" + name, std::ios::binary);
    if (!file)
    {
        refused.m_eRefusal = ERefusal::CANNOT_OPEN;
        return refused;
    }
    std::string text;
    char block[4096];
    while (file.read(block, sizeof block) || file.gcount() > 0)
    {
        text.append(block, size_t(file.gcount()));
        if (text.size() > MAX_FILE_BYTES)
        {
            refused.m_eRefusal = ERefusal::TOO_LARGE;
            return refused;
        }
    }
    if (file.bad())
    {
        refused.m_eRefusal = ERefusal::CANNOT_OPEN;
        return refused;
    }
    SReadResult result = ParseDescription(text, productId);
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
    return result;
}

std::string WriteDescription(const SDescription& d)
{
    std::string text;
    auto line = [&text](const std::string& key, const std::string& value) { text += key + value + "\n"; };
    line("GameID=", std::to_string(d.m_iGameId));
    line("GameName=", d.m_GameName);
    line("SaveGame=", std::to_string(d.m_bySavedGame));
    line("MapName=", d.m_MapName);
    line("IsClanGame=", std::to_string(d.m_byClanGame));
    line("IsLadderGame=", std::to_string(d.m_byLadderGame));
    line("ProductID=", std::to_string(d.m_iProductId));
    line("GameMode=", std::to_string(d.m_iGameMode));
    line("Resources=", std::to_string(d.m_iResources - 1));
    line("NumberOfTeams=", std::to_string(d.m_iTeams));
    line("NumberOfPlayers=", std::to_string(d.m_iPlayers));
    for (int i = 0; i < d.m_iPlayers && i < MAX_PLAYERS; ++i)
    {
        const SPlayer& player = d.m_aPlayers[size_t(i)];
        line(Indexed("PlayerIP", i), DottedAddress(player.m_uAddress));
        line(Indexed("PlayerName", i), player.m_Name);
        line(Indexed("PlayerID", i), std::to_string(player.m_iChannelId));
        if (d.m_byClanGame) line(Indexed("ClanShortcut", i), player.m_ClanShortcut);
    }
    line("SessionID=", d.m_SessionId);
    line("ProcedureServer=", d.m_ProcedureServer);
    line("ProcedureServerPort=", std::to_string(d.m_uProcedurePort));
    return text;
}
}  // namespace GameDescription
