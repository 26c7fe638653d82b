/*
 * Checks, queues and sends the computer players' commands, and stores and restores the queue.
 * SendGroup checks the whole group, takes over its id buffers, and passes it to the port or
 * appends what is left to m_Outbox; StartTick empties that queue from the front. Id buffers are
 * freed by hand, so a command in a group must be the one holder of its buffer; commands the port
 * accepted leave the group without being freed here. The outbox holds no empty group and no group
 * of mixed players, which StartTick relies on when it reads the player from the first command.
 */
#include "logic/ComputerPlayerCommands.h"

#include "BaseLib/LittleEndian.h"
#include "BaseLib/ServiceSlot.h"
#include "libs/support/Tallowkit.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/ILogicCommandPort.h"
#include "logic/NetInputProcessor.h"

#include <algorithm>

namespace
{
// The computer players' trace level.
constexpr uint32_t AI_TRACE_LEVEL = 190;

bool IsKnownKind(uint32_t kind)
{
    const auto table = CNetInputProcessor::GetCommandTable();
    return std::any_of(table.begin(), table.end(), [kind](const SCommandRow& row) { return row.m_uKind == kind; });
}

bool IsPlayer(int player) { return player >= 1 && player <= CComputerPlayerCommands::MAX_PLAYER; }
}  // namespace

CComputerPlayerCommands::~CComputerPlayerCommands() { Clear(); }

bool CComputerPlayerCommands::IsWellFormed(const CSgn_Logic& command)
{
    if (!IsPlayer(command.m_byPlayer))
        return false;
    // An id takes two bytes, so 6 bytes are three ids and 7 are refused. A null buffer passes only
    // with 0 bytes, because Store reads m_pIds for each counted id.
    if (command.m_uIdBytes % 2 != 0 || command.m_uIdBytes > CSgn_Logic::MAX_ID_BYTES ||
        (command.m_uIdBytes != 0 && !command.m_pIds))
        return false;
    return IsKnownKind(command.m_uType);
}

bool CComputerPlayerCommands::IsAllowed(int issuer, const CSgn_Logic& command)
{
    return IsPlayer(issuer) && command.m_byPlayer == issuer && Service<IComputerPlayerSteps>().IsPlayerActive(issuer) &&
           IsWellFormed(command);
}

bool CComputerPlayerCommands::Send(int issuer, CSgn_Logic& command) { return SendGroup(issuer, {&command, 1}); }

bool CComputerPlayerCommands::SendGroup(int issuer, std::span<CSgn_Logic> commands)
{
    if (commands.empty())
        return true;
    if (commands.size() > MAX_GROUP)
        return Refuse(issuer, commands, "a group too large to run in one tick");
    // All commands are checked before the first is taken over, so a bad last command refuses the
    // whole group while the caller's buffers are still there for Refuse to free.
    for (const CSgn_Logic& command : commands)
        if (!IsAllowed(issuer, command))
            return Refuse(issuer, commands, "not a command this computer player may give");
    CGroup group;
    group.reserve(commands.size());
    for (CSgn_Logic& command : commands)
    {
        // The group owns the id buffers from here on.
        group.push_back(command);
        // The copy in the group shares the pointer; clearing the caller's keeps the buffer from
        // being freed twice.
        command.m_pIds = nullptr;
        command.m_uIdBytes = 0;
    }
    // What waits goes first.
    const size_t sent = m_Outbox.empty() ? SendSome(group) : 0;
    // If the port takes 3 of 5 commands, those 3 are erased, the other 2 become a held group and
    // m_uHeld grows by 2. The caller gets true whether the commands were sent or held.
    if (sent < group.size())
    {
        group.erase(group.begin(), group.begin() + std::ptrdiff_t(sent));
        m_aCounters[issuer].m_uHeld += uint32_t(group.size());
        m_Outbox.push_back(std::move(group));
        NoteHeld();
    }
    return true;
}

bool CComputerPlayerCommands::Refuse(int issuer, std::span<CSgn_Logic> commands, const char* why)
{
    // Slot 0 collects the refusals of an issuer outside 1..8, which keeps the array index in
    // range; GetCounters answers zeros for it.
    const int counted = IsPlayer(issuer) ? issuer : 0;
    m_aCounters[counted].m_uRefused += uint32_t(commands.size());
    for (CSgn_Logic& command : commands)
    {
        TallowkitTracePrintF(AI_TRACE_LEVEL, "computer player %d: command %u for player %u refused: %s", issuer,
                             command.m_uType, unsigned(command.m_byPlayer), why);
        command.FreeIds();
    }
    return false;
}

size_t CComputerPlayerCommands::SendSome(CGroup& group)
{
    ILogicCommandPort& port = Service<ILogicCommandPort>();
    // Too little room sends nothing, so a group is not split for lack of room: with room for 4, a
    // group of 5 waits whole.
    if (port.GetCommandRoom() < int(group.size()))
        return 0;
    size_t sent = 0;
    for (CSgn_Logic& command : group)
    {
        const int player = command.m_byPlayer;
        if (!port.SendLogicEvent(command, true))
        {
            // A road that promised more room than it had: the rest waits,
            // still in order.
            TallowkitTracePrintF(AI_TRACE_LEVEL, "computer players: the command road took %zu of a group of %zu",
                                 sent, group.size());
            break;
        }
        ++sent;
        ++m_aCounters[player].m_uSent;
        ++m_auSentThisTick[player];
    }
    return sent;
}

void CComputerPlayerCommands::StartTick()
{
    // Zeroed before the queue is sent, so held commands that go out now count towards this tick.
    std::fill(std::begin(m_auSentThisTick), std::end(m_auSentThisTick), 0u);
    while (!m_Outbox.empty())
    {
        CGroup& group = m_Outbox.front();
        const int player = group.front().m_byPlayer;
        if (!Service<IComputerPlayerSteps>().IsPlayerActive(player))
        {
            // The computer player went while its commands waited.
            Refuse(player, group, "its computer player is no longer active");
            m_Outbox.pop_front();
            continue;
        }
        const size_t sent = SendSome(group);
        if (sent < group.size())
        {
            // Only the unsent tail stays, still at the front, and the loop ends here so that later
            // groups cannot pass it.
            group.erase(group.begin(), group.begin() + std::ptrdiff_t(sent));
            return;
        }
        m_Outbox.pop_front();
    }
}

size_t CComputerPlayerCommands::GetHeldCount() const
{
    size_t count = 0;
    for (const CGroup& group : m_Outbox)
        count += group.size();
    return count;
}

void CComputerPlayerCommands::NoteHeld() { m_uHighWater = std::max(m_uHighWater, GetHeldCount()); }

CComputerPlayerCommands::SCounters CComputerPlayerCommands::GetCounters(int player) const
{
    return IsPlayer(player) ? m_aCounters[player] : SCounters{};
}

uint32_t CComputerPlayerCommands::GetSentThisTick(int player) const
{
    return IsPlayer(player) ? m_auSentThisTick[player] : 0;
}

void CComputerPlayerCommands::Free(CGroup& group)
{
    for (CSgn_Logic& command : group)
        command.FreeIds();
}

void CComputerPlayerCommands::Clear()
{
    // Dropping the vectors alone would leak the ids, so each group is freed first.
    for (CGroup& group : m_Outbox)
        Free(group);
    m_Outbox.clear();
    m_uHighWater = 0;
    std::fill(std::begin(m_aCounters), std::end(m_aCounters), SCounters{});
    std::fill(std::begin(m_auSentThisTick), std::end(m_auSentThisTick), 0u);
}

void CComputerPlayerCommands::Store(std::vector<uint8_t>& bytes) const
{
    uint8_t word[4];
    LittleEndian::Store32(word, uint32_t(m_Outbox.size()));
    bytes.insert(bytes.end(), word, word + 4);
    for (const CGroup& group : m_Outbox)
    {
        // A group has at most MAX_GROUP (256) commands, so the count fits in 16 bits. An outbox of
        // one group with one command of 3 ids comes to 4 + 2 + HEADER_BYTES + 6 bytes.
        LittleEndian::Store16(word, uint16_t(group.size()));
        bytes.insert(bytes.end(), word, word + 2);
        for (const CSgn_Logic& command : group)
        {
            uint8_t header[CSgn_Logic::HEADER_BYTES];
            command.SaveHeader(header);
            bytes.insert(bytes.end(), header, header + sizeof header);
            for (uint16_t i = 0; i < command.GetIdCount(); ++i)
            {
                LittleEndian::Store16(word, command.m_pIds[i]);
                bytes.insert(bytes.end(), word, word + 2);
            }
        }
    }
}

namespace
{
// Reads the fields of the stored outbox one after the other; false once
// the bytes run out.
class CBytes
{
public:
    explicit CBytes(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}
    bool Take(size_t count, const uint8_t*& p)
    {
        // m_uAt never passes the size, so this subtraction cannot wrap, while m_uAt + count could
        // for a huge count.
        if (count > m_Bytes.size() - m_uAt)
            return false;
        p = m_Bytes.data() + m_uAt;
        m_uAt += count;
        return true;
    }
    bool AtEnd() const { return m_uAt == m_Bytes.size(); }
    size_t Left() const { return m_Bytes.size() - m_uAt; }

private:
    std::span<const uint8_t> m_Bytes;
    size_t m_uAt = 0;
};
}  // namespace

bool CComputerPlayerCommands::Load(std::span<const uint8_t> bytes)
{
    // The old outbox goes first, so a failed load leaves it empty; the new one is built in a local
    // and moved in only once every byte has been read and checked.
    for (CGroup& group : m_Outbox)
        Free(group);
    m_Outbox.clear();
    std::deque<CGroup> outbox;
    auto fail = [&outbox] {
        for (CGroup& group : outbox)
            Free(group);
        return false;
    };
    CBytes in(bytes);
    const uint8_t* p = nullptr;
    if (!in.Take(4, p))
        return false;
    const uint32_t groups = LittleEndian::Load32(p);
    // Every group takes at least its count and one header.
    if (groups > in.Left() / (2 + CSgn_Logic::HEADER_BYTES))
        return false;
    for (uint32_t g = 0; g < groups; ++g)
    {
        if (!in.Take(2, p))
            return fail();
        const uint16_t count = LittleEndian::Load16(p);
        if (count == 0 || count > MAX_GROUP)
            return fail();
        CGroup& group = outbox.emplace_back();
        for (uint16_t c = 0; c < count; ++c)
        {
            uint8_t header[CSgn_Logic::HEADER_BYTES];
            uint16_t idCount = 0;
            CSgn_Logic command;
            if (!in.Take(sizeof header, p))
                return fail();
            std::copy(p, p + sizeof header, header);
            if (!command.LoadHeader(header, idCount) || !in.Take(size_t(idCount) * 2, p))
                return fail();
            std::vector<uint16_t> ids(idCount);
            for (uint16_t i = 0; i < idCount; ++i)
                ids[i] = LittleEndian::Load16(p + 2 * i);
            command.SetIds(ids.data(), ids.size());
            command.m_byAfterPlayer = 0;
            // Pushed before the checks below, so that fail() finds the command in the local outbox
            // and frees its ids.
            group.push_back(command);
            if (!IsWellFormed(command) || command.m_byPlayer != group.front().m_byPlayer)
                return fail();
        }
    }
    if (!in.AtEnd())
        return fail();
    m_Outbox = std::move(outbox);
    // Loaded commands can raise the high-water mark, but m_uHeld and the other counters stay as
    // they were.
    NoteHeld();
    return true;
}
