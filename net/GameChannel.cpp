#include "net/GameChannel.h"

#include "libs/gamechannel/Parleybridge.h"
#include "libs/support/Tallowkit.h"

#include <utility>

namespace
{
constexpr size_t MAX_REGISTERED_NAME = 1024;

std::string Values(std::initializer_list<int64_t> values)
{
    std::string text;
    for (int64_t value : values)
    {
        if (!text.empty()) text += ',';
        text += std::to_string(value);
    }
    return text;
}
}  // namespace

CGameChannel::CGameChannel(IParleybridge* client, bool shipped, TTrace trace)
    : m_pClient(client), m_bShipped(shipped), m_Trace(std::move(trace))
{
    if (!m_pClient) Trace("game channel: no client, the game goes on without the channel");
}

CGameChannel CGameChannel::CreateShipped(TTrace trace)
{
    return CGameChannel(IParleybridge::CreateMootClient(), true, std::move(trace));
}

CGameChannel::~CGameChannel() { ReleaseClient(); }

CGameChannel::CGameChannel(CGameChannel&& other) noexcept
    : m_pClient(std::exchange(other.m_pClient, nullptr)), m_bShipped(other.m_bShipped),
      m_bInSession(std::exchange(other.m_bInSession, false)), m_Trace(std::move(other.m_Trace))
{
}

void CGameChannel::ReleaseClient()
{
    if (m_pClient) m_pClient->Release();
    m_pClient = nullptr;
    m_bInSession = false;
}

void CGameChannel::Trace(const std::string& line) const
{
    if (m_Trace) m_Trace(line);
    else TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "%s", line.c_str());
}

bool CGameChannel::Open(const std::string& server, uint16_t port, std::string& sessionId)
{
    bool done = false;
    if (!m_pClient) {}
    else if (!m_pClient->Connect(server.c_str(), port))
        Trace("game channel: cannot connect to " + server + " port " + std::to_string(port));
    else
    {
        // The shipped client says yes to everything; the trace says what that yes is worth.
        if (m_bShipped) Trace("game channel: stub, nothing connected");
        if (!m_pClient->EnterSession(sessionId.c_str())) Trace("game channel: cannot enter the session");
        else done = m_bInSession = true;
    }
    volatile char* p = sessionId.data();
    for (size_t i = 0; i < sessionId.size(); ++i) p[i] = 0;
    sessionId.clear();
    sessionId.shrink_to_fit();
    return done;
}

bool CGameChannel::Call(const std::string& text, int32_t& result)
{
    result = 0;
    if (!m_pClient || !m_bInSession) return false;
    if (m_pClient->CallProcedure(text.c_str(), &result)) return true;
    const size_t bracket = text.find('(');
    Trace("game channel: the call " + text.substr(0, bracket) + " failed");
    return false;
}

std::string CGameChannel::RegisteredName(const std::string& gameName)
{
    std::string name = gameName.substr(0, MAX_REGISTERED_NAME);
    for (char& c : name)
        if (c == '\'') c = '"';
    return name;
}

uint32_t CGameChannel::RegisterGame(const std::string& gameName, bool clan, bool ladder, uint32_t mapCheck)
{
    int32_t result = 0;
    if (!Call("register('" + RegisteredName(gameName) + "'," + Values({clan ? 1 : 0, ladder ? 1 : 0, mapCheck}) + ")",
              result))
        return 0;
    if (result < 1)
    {
        Trace("game channel: registration gave no game number (" + std::to_string(result) + ")");
        return 0;
    }
    return uint32_t(result);
}

void CGameChannel::ReportStart(uint32_t game, int32_t channelId, int32_t people, int32_t colour)
{
    int32_t result = 0;
    if (Call("start(" + Values({game, channelId, people, colour}) + ")", result) && result != 0)
        Trace("game channel: start report answered " + std::to_string(result));
}

void CGameChannel::ReportJoin(uint32_t game, int32_t channelId, int32_t people, int32_t colour)
{
    int32_t result = 0;
    if (Call("join(" + Values({game, channelId, people, colour}) + ")", result) && result != 0)
        Trace("game channel: join report answered " + std::to_string(result));
}

void CGameChannel::ReportDeparture(uint32_t game, int32_t channelId)
{
    int32_t result = 0;
    if (Call("leave(" + Values({game, channelId}) + ")", result) && result != 0)
        Trace("game channel: departure report answered " + std::to_string(result));
}

bool CGameChannel::ReportResult(uint32_t game, int32_t channelId, int32_t value)
{
    if (game == 0 || !m_pClient) return false;
    Trace("game channel: reporting the result " + std::to_string(value) + " of game " + std::to_string(game));
    int32_t result = 0;
    if (!Call("result(" + Values({game, channelId, channelId, value}) + ")", result)) return false;
    if (result != 0) Trace("game channel: result report answered " + std::to_string(result));
    ReleaseClient();
    return true;
}
