#pragma once
// The game's sounds: effects by sound id (0..96, each with a run of
// variant samples in one sample file), effects placed on the map whose
// volume and balance follow the view, the music playlists and the music
// and effect levels. Everything plays through g_pChimecraft; without it
// every operation does nothing.
//
// Sample files, little-endian: "snd\0.sil" holds a 20-byte header and one
// 32-bit offset per sample into "snd\0.snd" (0: no sample; the low two bits
// are not part of the offset). At an offset: a 32-bit type (1: a wave
// image), a 32-bit length, the image.

#include "BaseLib/FileEx.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IConfigManager;

// What the running game tells the sound manager about the view: whether
// the local player sees a cell, and the zoom level (0 at the smallest
// cells). Without a running game nothing is visible.
class ISoundViewQuery
{
public:
    virtual ~ISoundViewQuery() = default;
    virtual bool IsCellVisible(int x, int y) const = 0;
    virtual double GetZoomLevel() const = 0;
    // The ambient flags of the 16 × 16 block (block y × 64 + block x): bit 1
    // land, 2 water, 4 .. 64 groups of ground types.
    virtual uint8_t GetAmbientFlags(int block) const = 0;
};

class CSoundManager
{
public:
    static constexpr int SOUND_COUNT = 97;
    static constexpr int SAMPLE_COUNT = 284;
    static constexpr int DEFAULT_BALANCE = 64;
    static constexpr int INDEX_HEADER_BYTES = 20;
    static constexpr int SAMPLE_HEADER_BYTES = 8;
    static constexpr uint32_t SAMPLE_TYPE_WAVE = 1;
    static constexpr int NO_SOUNDTRACK = -2;
    static constexpr int USER_SOUNDTRACK = -1;

    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // The variant counts by id; the first sample of an id follows the runs
    // of the ids before it.
    static int GetVariantCount(int id);
    static int GetFirstSample(int id);
    static const char* GetSoundName(int id);

    // Loads the sample index, maps the sample data and reads the per-id
    // volumes of SOUND_VOLUMES. False, with a trace line, when a file is
    // missing; the effects then play nothing.
    bool OpenSoundFiles(IConfigManager& config, const std::string& index = "snd\\0.sil",
                        const std::string& data = "snd\\0.snd");

    // A handle above 0, or 0 when nothing plays (id 0, an id outside
    // 0..96, no sound library, a missing or damaged sample).
    int PlaySoundFX(int id, int volume, int balance, int frequency, bool loop);
    int PlaySound(int id) { return PlaySoundFX(id, 100, m_iDefaultBalance, 100, false); }
    int PlaySoundLooped(int id) { return PlaySoundFX(id, 100, m_iDefaultBalance, 100, true); }
    int PlaySoundAtPosition(int id, int x, int y, bool loop);
    int PlaySoundFile(const std::string& path, int volume, int balance);

    // Volume 0..127 and balance 0..127 of a sound at a map cell as the view
    // shows it: full at the centre of the output, nothing under fog or off
    // the top or left of the output.
    void GetPositionVolumeAndPan(int x, int y, int& volume, int& balance) const;
    // master × a × b × c scaled to the library's 0..127 (99 at all 100).
    int GetVolume(int a, int b, int c) const;

    void SetMusicVolume(int level);
    void SetSoundFXVolume(int level);
    int GetMusicLevel() const { return m_iMusicLevel; }
    int GetSoundFXLevel() const { return m_iSoundFXLevel; }

    // Starts the playlist of a set (0 ROMAN, 1 VIKING, 2 MAYA, 3 DARK,
    // 4 MENU; -1 the folder's own MP3 files). The same set again keeps what
    // plays. Music paths that do not open are tried under the folder.
    int StartSoundtrack(int set, int playlist, const std::string& folder);
    int PlayUserFolder(const std::string& folder) { return StartSoundtrack(USER_SOUNDTRACK, 0, folder); }
    void ChangePlaylist(int playlist);
    void StopStreams();
    void StopAllSounds();
    int GetSoundtrackSet() const { return m_iSoundtrackSet; }

    // Once a tick: the landscape sounds of the block under the view centre
    // fade in, follow the view and fade out as the view moves on.
    void UpdateAmbientSounds();
    // True without a sound library, so that nothing restarts a sound then.
    bool IsSoundRunning(int handle) const;

    struct SAmbientChannel
    {
        uint8_t m_byLandscape;
        int m_iSound;
        int m_iHandle = -1;
        bool m_bFadingOut = false;
        bool m_bFadingIn = false;
    };
    static constexpr int AMBIENT_CHANNELS = 6;
    static constexpr int AMBIENT_FADE_MS = 500;
    const SAmbientChannel& GetAmbientChannel(int channel) const { return m_aAmbient[channel]; }

    void SetViewQuery(const ISoundViewQuery* query) { m_pView = query; }
    void SetConfig(IConfigManager* config) { m_pConfig = config; }

    bool IsLoaded() const { return m_bLoaded; }
    // The sample's wave image, or null for a missing or damaged one.
    const uint8_t* GetSample(int sample) const;

private:
    bool BuildPlaylists(int set, const std::string& folder);
    bool BuildUserPlaylist(const std::string& folder);
    bool LoadSoundtracks(int set, const std::string& folder);

    int m_iDefaultBalance = DEFAULT_BALANCE;
    int m_iMusicLevel = 100;
    int m_iStreamVolume = 100;
    int m_iSoundFXLevel = 100;
    int m_iSampleVolume = 100;
    int m_iMasterLevel = 100;
    int m_iSoundtrackSet = NO_SOUNDTRACK;
    int m_iPlaylistHandle = 0;
    bool m_bLoaded = false;

    SAmbientChannel m_aAmbient[AMBIENT_CHANNELS] = {{1, 0}, {2, 35}, {16, 0}, {8, 80}, {32, 61}, {4, 36}};
    std::vector<const uint8_t*> m_Samples;  // each a whole sample: type, length, image
    int m_aVolumes[SOUND_COUNT] = {};
    std::vector<uint8_t> m_Index;
    std::unique_ptr<CFileEx> m_pData;
    const ISoundViewQuery* m_pView = nullptr;
    IConfigManager* m_pConfig = nullptr;
};
