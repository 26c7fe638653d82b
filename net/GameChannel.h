#pragma once
// The game's side of the game channel: one client of the channel library,
// connected to the procedure server and entered into the channel session,
// and the reports a network game makes to it. Each report is one procedure
// call whose text is the call's name and its values in brackets,
// name(value,…), a text value in apostrophes (so an apostrophe inside it
// becomes a double quote):
//
//   register('<game name>',<clan 0/1>,<ladder 0/1>,<map check>)
//   start(<game>,<channel id>,<people>,<colour>)
//   join(<game>,<channel id>,<people>,<colour>)
//   leave(<game>,<channel id>)
//   result(<game>,<channel id>,<channel id>,<value>)
//
// A failed call, or a nonzero result where none is expected, is traced.
// The channel session id is handed to the client and never traced.

#include <cstdint>
#include <functional>
#include <string>

class IParleybridge;

class CGameChannel
{
public:
    using TTrace = std::function<void(const std::string& line)>;

    // Takes the client (may be null: every report is then skipped);
    // shipped marks the library's own client, which connects to nothing.
    // The trace defaults to the program's trace at the information level.
    CGameChannel(IParleybridge* client, bool shipped, TTrace trace = {});
    // A client made by the channel library.
    static CGameChannel CreateShipped(TTrace trace = {});
    ~CGameChannel();
    CGameChannel(CGameChannel&& other) noexcept;
    CGameChannel& operator=(CGameChannel&&) = delete;
    CGameChannel(const CGameChannel&) = delete;
    CGameChannel& operator=(const CGameChannel&) = delete;

    bool HasClient() const { return m_pClient != nullptr; }
    bool InSession() const { return m_bInSession; }

    // Connects and enters the session. The session id is overwritten and
    // emptied afterwards, whatever the outcome: nothing needs it again.
    bool Open(const std::string& server, uint16_t port, std::string& sessionId);

    // The game number the channel gives a hosted game, or 0 for none (no
    // session, a failed call or a result below 1).
    uint32_t RegisterGame(const std::string& gameName, bool clan, bool ladder, uint32_t mapCheck);
    void ReportStart(uint32_t game, int32_t channelId, int32_t people, int32_t colour);
    void ReportJoin(uint32_t game, int32_t channelId, int32_t people, int32_t colour);
    void ReportDeparture(uint32_t game, int32_t channelId);
    // The result; true when it was reported, after which the client is
    // released (the game's last call to the channel).
    bool ReportResult(uint32_t game, int32_t channelId, int32_t value);

    // The registration's name: every apostrophe a double quote, at most
    // 1024 characters.
    static std::string RegisteredName(const std::string& gameName);

private:
    bool Call(const std::string& text, int32_t& result);
    void Trace(const std::string& line) const;
    void ReleaseClient();

    IParleybridge* m_pClient = nullptr;
    bool m_bShipped = false;
    bool m_bInSession = false;
    TTrace m_Trace;
};
