#include "Main/GameRecorder.h"

#include "Main/EventsFile.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/LogicRingBuffer.h"
#include "logic/NetInputProcessor.h"
#include "platform/Signalry/HeadlessSignalry.h"

namespace
{
uint32_t CurrentTick() { return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0; }
}  // namespace

CGameRecorder::~CGameRecorder()
{
    if (m_bListening)
        CNetInputProcessor::SetObserver(nullptr);
}

bool CGameRecorder::Open(const std::string& path, std::string& problem)
{
    m_File.open(path, std::ios::binary | std::ios::trunc);
    if (!m_File)
    {
        problem = "the record \"" + path + "\" cannot be written (a folder in its place, or no such folder)";
        return false;
    }
    return true;
}

void CGameRecorder::Start(const std::string& origin)
{
    m_File << origin << "\n# the commands run and the GUI events sent, by tick\n";
    m_File.flush();
    CNetInputProcessor::SetObserver(this);
    m_bListening = true;
}

void CGameRecorder::OnCommand(const CSgn_Logic& command)
{
    // What the game said before the command comes first.
    TakeSentEvents();
    SEventLine line;
    line.m_uTick = CurrentTick();
    line.m_eKind = SEventLine::COMMAND;
    line.m_uType = command.m_uType;
    line.m_byPlayer = command.m_byPlayer;
    line.m_iFirst = command.m_iParam1;
    line.m_iSecond = command.m_iParam2;
    // A size the executor refuses names no ids worth keeping.
    if (command.m_pIds && command.m_uIdBytes % 2 == 0 && command.m_uIdBytes <= CSgn_Logic::MAX_ID_BYTES)
        line.m_Ids.assign(command.m_pIds, command.m_pIds + command.GetIdCount());
    m_File << CEventsFile::Format(line) << '\n';
}

void CGameRecorder::TakeSentEvents()
{
    const auto& sent = m_Signalry.GetSentMessages();
    for (; m_uTaken < sent.size(); ++m_uTaken)
    {
        const CSgn_Event& event = sent[m_uTaken];
        // Logic events the game sends itself go into its ring and come back
        // as its own commands and events: played again, they would twice.
        if (CLogicRingBuffer::IsLogicEvent(event.m_uType))
            continue;
        SEventLine line;
        line.m_uTick = CurrentTick();
        line.m_eKind = SEventLine::GUI;
        line.m_uType = event.m_uType;
        line.m_iFirst = event.m_iParam1;
        line.m_iSecond = event.m_iParam2;
        m_File << CEventsFile::Format(line) << '\n';
    }
    m_File.flush();
}
