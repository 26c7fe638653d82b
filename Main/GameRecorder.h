#pragma once
// Writes down a headless run as an events file: every command the executor
// is handed, at the tick it runs, and every GUI event the game sends, in
// the order they happened. Fed back as an events file, the commands alone
// play the same run; the gui lines say what the interface was told.
//
// The lines go to the file as the run goes, so that a run that breaks off
// leaves its record up to there.

#include <cstddef>
#include <fstream>
#include <string>

#include "logic/ICommandObserver.h"

class CHeadlessSignalry;

class CGameRecorder final : public ICommandObserver
{
public:
    explicit CGameRecorder(CHeadlessSignalry& signalry) : m_Signalry(signalry) {}
    ~CGameRecorder() override;
    CGameRecorder(const CGameRecorder&) = delete;
    CGameRecorder& operator=(const CGameRecorder&) = delete;

    // False, with `problem` naming the file, when it cannot be written.
    bool Open(const std::string& path, std::string& problem);
    // Writes the first line, what made the game (SEventsOrigin::Line), and
    // listens to the executor until destroyed.
    void Start(const std::string& origin);

    void OnCommand(const CSgn_Logic& command) override;
    // Writes the GUI events sent since the last line; the headless game
    // calls it after every tick, before it empties the event library's list.
    void TakeSentEvents();
    // The event library's list was emptied.
    void OnSentEventsCleared() { m_uTaken = 0; }
    // False once a write failed.
    bool IsGood() const { return m_File.good(); }

private:
    CHeadlessSignalry& m_Signalry;
    std::ofstream m_File;
    std::size_t m_uTaken = 0;
    bool m_bListening = false;
};
