/*
 * Opens the shared library once per test program, looks its exports up by name and wraps them in
 * calls that return plain values. Get() builds the single instance, and IsLoaded() must hold
 * before a wrapper is called, because the function pointers stay null after a failed load. Open()
 * and Close() decide which game the library answers for, and Ask() then gathers the answers and
 * statuses into one struct. A status is set to -1 before its query, so one the library never wrote
 * stands out.
 */
#pragma once
// The built library loaded as a foreign program loads it: by its file,
// with dlopen, every export found by name with dlsym. The test program
// never links against it, so the library's own state is the only one.

#include "platform/os/OleAutomation.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class CLedgerly
{
public:
    // KS_GAME_DIR has to be a macro for a string literal, as the two literals are joined at
    // compile time.
    static constexpr const char* PATH = KS_GAME_DIR "/libLedgerly.so";
    static constexpr int32_t SLOTS = 8;

    using TVersion = int32_t (*)();
    using TOpen = void (*)(const char16_t*, int32_t*);
    using TClose = void (*)();
    using TString = void (*)(ksos::BSTR*, int32_t*);
    using TSlotString = void (*)(int32_t, ksos::BSTR*, int32_t*);
    using TNumber = void (*)(int32_t*, int32_t*);

    // The one loaded library of the test program.
    static CLedgerly& Get()
    {
        // Built on the first call and destroyed at program exit, which is when the library is
        // closed again.
        static CLedgerly s_Library;
        return s_Library;
    }

    // Whether the library was in the process before this loader opened it.
    bool WasLoadedBefore() const { return m_bLoadedBefore; }
    // A single export that was not found is enough to make this false, even though the library
    // itself opened.
    bool IsLoaded() const { return m_pHandle != nullptr && !m_bMissing; }
    void* Handle() const { return m_pHandle; }

    int32_t Version() const { return m_pVersion(); }
    int32_t Open(const char16_t* path) const
    {
        int32_t error = -1;
        m_pOpen(path, &error);
        return error;
    }
    int32_t Open(const std::string& path) const
    {
        // Widens char by char without decoding, which is right for ASCII paths only. A test that
        // needs other characters builds its own char16_t path.
        const std::u16string wide(path.begin(), path.end());
        return Open(wide.c_str());
    }
    void OpenWithoutError(const char16_t* path) const { m_pOpen(path, nullptr); }
    void Close() const { m_pClose(); }

    // Every answer and every status of one look at the open file.
    struct SAnswers
    {
        std::u16string m_MapName;
        int32_t m_iMapNameStatus = -1;
        int32_t m_iPlayers = -1, m_iPlayersStatus = -1;
        std::u16string m_Names[SLOTS];
        // Starts at 0 unlike the other statuses, but Name() sets each entry to -1 before its
        // query.
        int32_t m_aiNameStatus[SLOTS] = {};
        int32_t m_iMultiplayer = -1, m_iMultiplayerStatus = -1;
        int32_t m_iChecksum = -1, m_iChecksumStatus = -1;
        int32_t m_iDatabaseId = -1, m_iDatabaseIdStatus = -1;
        int32_t m_iGameMode = -1, m_iGameModeStatus = -1;
        int32_t m_iClan = -1, m_iClanStatus = -1;
    };

    // Takes a string result and frees it; a query must always give one.
    static std::u16string Take(ksos::BSTR text)
    {
        EXPECT_NE(text, nullptr);
        // The length comes from the string itself and not from a terminator, so a stray zero
        // character inside an answer would show up in a comparison.
        std::u16string out(text ? text : u"", ksos::SysStringLen(text));
        ksos::SysFreeString(text);
        return out;
    }

    std::u16string Name(int32_t slot, int32_t& status) const
    {
        ksos::BSTR text = nullptr;
        status = -1;
        m_pNameOfPlayer(slot, &text, &status);
        return Take(text);
    }

    SAnswers Ask() const
    {
        SAnswers a;
        ksos::BSTR text = nullptr;
        m_pSaveGameName(&text, &a.m_iMapNameStatus);
        a.m_MapName = Take(text);
        m_pNumberOfPlayers(&a.m_iPlayers, &a.m_iPlayersStatus);
        for (int32_t slot = 0; slot < SLOTS; ++slot)
            a.m_Names[slot] = Name(slot, a.m_aiNameStatus[slot]);
        m_pIsMultiplayer(&a.m_iMultiplayer, &a.m_iMultiplayerStatus);
        m_pMultiplayerCrc(&a.m_iChecksum, &a.m_iChecksumStatus);
        m_pDataBaseGameId(&a.m_iDatabaseId, &a.m_iDatabaseIdStatus);
        m_pGameMode(&a.m_iGameMode, &a.m_iGameModeStatus);
        m_pIsClanGame(&a.m_iClan, &a.m_iClanStatus);
        return a;
    }

    // The integer queries, for tables over all of them.
    struct SNumberQuery
    {
        const char* m_pName;
        TNumber m_pQuery;
    };
    // The order matters: the null pointer test takes entry 0 as the number of players.
    std::vector<SNumberQuery> NumberQueries() const
    {
        return {{"LDG_GetNumberOfPlayers", m_pNumberOfPlayers}, {"LDG_IsMultiplayerSaveGame", m_pIsMultiplayer},
                {"LDG_GetMultiplayerCRC", m_pMultiplayerCrc},   {"LDG_GetDataBaseGameID", m_pDataBaseGameId},
                {"LDG_GetGameMode", m_pGameMode},               {"LDG_IsClanGame", m_pIsClanGame}};
    }
    TString SaveGameName() const { return m_pSaveGameName; }
    TSlotString NameOfPlayer() const { return m_pNameOfPlayer; }

private:
    // RTLD_NOW makes an unresolved symbol fail here instead of at the first call. RTLD_LOCAL keeps
    // the exports out of the lookup of libraries loaded later.
    CLedgerly() : m_bLoadedBefore(IsInProcess()), m_pHandle(::dlopen(PATH, RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_pHandle)
            return;
        Find(m_pVersion, "GetLedgerlyInterfaceVersion");
        Find(m_pClose, "LDG_CloseSaveGameFile");
        Find(m_pSaveGameName, "LDG_GetSaveGameName");
        Find(m_pNumberOfPlayers, "LDG_GetNumberOfPlayers");
        Find(m_pNameOfPlayer, "LDG_GetNameOfPlayer");
        Find(m_pIsMultiplayer, "LDG_IsMultiplayerSaveGame");
        Find(m_pMultiplayerCrc, "LDG_GetMultiplayerCRC");
        Find(m_pDataBaseGameId, "LDG_GetDataBaseGameID");
        Find(m_pGameMode, "LDG_GetGameMode");
        Find(m_pIsClanGame, "LDG_IsClanGame");
        Find(m_pOpen, "LDG_OpenSaveGameFile");
    }
    ~CLedgerly()
    {
        if (m_pHandle)
            ::dlclose(m_pHandle);
    }

    static bool IsInProcess()
    {
        // RTLD_NOLOAD gives a handle only if the library is already resident. That handle counts
        // as a reference, so it is closed again at once.
        void* handle = ::dlopen(PATH, RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            ::dlclose(handle);
        return handle != nullptr;
    }

    template <typename T>
    void Find(T& function, const char* name)
    {
        // The pointer type is taken from the member passed in, so nothing checks that it matches
        // the export's real signature.
        function = reinterpret_cast<T>(::dlsym(m_pHandle, name));
        if (!function)
            m_bMissing = true;
    }

    // Must stay declared before m_pHandle: members are initialised in declaration order, and the
    // probe has to run before the constructor's own dlopen.
    bool m_bLoadedBefore;
    void* m_pHandle;
    bool m_bMissing = false;
    TVersion m_pVersion = nullptr;
    TOpen m_pOpen = nullptr;
    TClose m_pClose = nullptr;
    TString m_pSaveGameName = nullptr;
    TNumber m_pNumberOfPlayers = nullptr;
    TSlotString m_pNameOfPlayer = nullptr;
    TNumber m_pIsMultiplayer = nullptr;
    TNumber m_pMultiplayerCrc = nullptr;
    TNumber m_pDataBaseGameId = nullptr;
    TNumber m_pGameMode = nullptr;
    TNumber m_pIsClanGame = nullptr;
};
