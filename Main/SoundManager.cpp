/*
 * Plays effects, ambient loops and music through the global sound library, and does without it
 * when it is absent. OpenSoundFiles maps one data file and builds a table of pointers into it,
 * which PlaySoundFX reads after choosing a random variant of the sound id. Map sounds first pass
 * through GetPositionVolumeAndPan, which uses the view and the graphics library. Music takes
 * another path: StartSoundtrack has playlists built from the configuration or a user's folder and
 * remembers which set is current. UpdateAmbientSounds keeps looping channels in step with the
 * landscape at the middle of the view.
 */
#include "Main/SoundManager.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/FileMode.h"
#include "BaseLib/HostPath.h"
#include "BaseLib/SymbolTables.h"
#include "BaseLib/TraceF.h"
#include "libs/support/VHFileException.h"
#include "platform/Chimecraft/IChimecraft.h"
#include "platform/Lumenforge/ILumenforge.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
constexpr int READ_FLAGS = FILE_MODE_READ | FILE_MODE_BINARY;

// The variant samples of each id, in id order; together 284.
constexpr uint8_t VARIANTS[CSoundManager::SOUND_COUNT] = {
    1, 33, 1, 1, 8, 10, 1, 1, 1, 1, 1, 1,     // no sound .. gui buttons
    7, 2, 1, 5, 3, 6, 12, 10, 1, 1, 7, 5, 1,  // work and fight .. heal
    1, 2, 4, 5, 2, 3, 2, 4, 3, 3,             // the animals
    8, 1, 3, 3, 2, 4, 25, 2, 1, 1, 3, 8,      // ocean .. sniff
    3, 3, 2, 2, 5, 2, 1, 5,                   // rain .. misc heal
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // magic .. impacts
    4,                                        // newspaper
    1, 1, 1, 1, 1, 1, 1, 1,                   // crushes .. clicks
    6,                                        // tree fall
};

// The index is the set number, and the text is part of the configuration's section and key names,
// so neither order nor spelling can change alone.
constexpr const char* SET_NAMES[] = {"ROMAN", "VIKING", "MAYA", "DARK", "MENU"};
// The index is the playlist number given to the sound library.
constexpr const char* PLAYLIST_NAMES[] = {"SETTLE", "FIGHT", "SEA", "DARK", "STARTMENU", "CREDITS"};
constexpr int SET_COUNT = 5;
constexpr int PLAYLIST_COUNT = 6;
constexpr int MENU_SET = 4;
constexpr int USER_TITLE_FADE = 2500;

// Reads little-endian on any host and at any alignment. The casts come before the shifts because a
// byte moved up by 24 could overflow an int.
uint32_t ReadWord(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int Clamp127(int64_t value)
{
    return int(std::clamp<int64_t>(value, 0, 127));
}

// Finds out by really opening the file, so one that exists but cannot be read counts as absent.
bool Opens(const std::string& path)
{
    try
    {
        CFileEx file(path, READ_FLAGS, 0);
        file.Close(__FILE__, __LINE__);
        return true;
    }
    catch (const CVHFileException&)
    {
        return false;
    }
}
}  // namespace

CSoundManager::CSoundManager()
{
    std::fill(std::begin(m_aVolumes), std::end(m_aVolumes), 100);
}

// Runs before the members are destroyed, so playback stops while the sample data is still mapped.
CSoundManager::~CSoundManager()
{
    if (g_pChimecraft)
        g_pChimecraft->StopPlayback();
}

int CSoundManager::GetVariantCount(int id)
{
    return id >= 0 && id < SOUND_COUNT ? VARIANTS[id] : 0;
}

// Samples lie in id order, so an id starts after all variants of the ids before it. Id 1 starts at
// 1 and has 33 variants, so id 2 starts at 34.
int CSoundManager::GetFirstSample(int id)
{
    int first = 0;
    for (int i = 0; i < id && i < SOUND_COUNT; ++i)
        first += VARIANTS[i];
    return first;
}

const char* CSoundManager::GetSoundName(int id)
{
    for (const SDefinePair& define : g_aSoundDefines)
        if (define.iValue == id)
            return define.pszName;
    return "";
}

bool CSoundManager::OpenSoundFiles(IConfigManager& config, const std::string& index, const std::string& data)
{
    // Everything old is dropped first; a failure further down leaves m_bLoaded false, and
    // PlaySoundFX then plays nothing.
    m_bLoaded = false;
    m_Samples.clear();
    m_Index.clear();
    m_pData.reset();
    try
    {
        CFileEx file(index, READ_FLAGS, 0);
        const int32_t size = file.GetSize();
        // The index is a header followed by one four-byte word per sample. A file no longer than
        // the header counts as zero samples, and an unexpected count is only a warning.
        const int count = size > INDEX_HEADER_BYTES ? (size - INDEX_HEADER_BYTES) / 4 : 0;
        if (count != SAMPLE_COUNT)
            TraceWarningF("CSoundManager::OpenSoundFiles : Number of items differs read %d expected %d\n", count,
                          SAMPLE_COUNT);
        m_Index.resize(size_t(std::max(size, 0)));
        const size_t got = m_Index.empty() ? 0 : file.Read(m_Index.data(), 1, m_Index.size(), __FILE__, __LINE__);
        file.Close(__FILE__, __LINE__);
        // A short read is treated like a file that could not be opened, so no table is built from
        // a partly filled index.
        if (got != m_Index.size())
            throw CVHFileException(2, index.c_str());
        m_Samples.assign(size_t(count), nullptr);
    }
    catch (const CVHFileException&)
    {
        TraceWarningF("CSoundManager::OpenSoundFiles : Couldn't open file %s\n", index.c_str());
        m_Index.clear();
        return false;
    }
    auto image = std::make_unique<CFileEx>();
    try
    {
        // The image can fail by returning false or by throwing; the throw here sends both to the
        // same handler.
        if (!image->OpenImage(data.c_str(), __FILE__, __LINE__))
            throw CVHFileException(2, data.c_str());
    }
    catch (const CVHFileException&)
    {
        TraceWarningF("CSoundManager::OpenSoundFiles : Couldn't open file %s\n", data.c_str());
        m_Samples.clear();
        return false;
    }
    m_pData = std::move(image);
    const uint8_t* bytes = m_pData->GetImageData();
    const uint64_t size = uint64_t(std::max(m_pData->GetSize(), 0));
    int damaged = 0;
    for (size_t i = 0; i < m_Samples.size(); ++i)
    {
        const uint32_t word = ReadWord(&m_Index[INDEX_HEADER_BYTES + 4 * i]);
        // A zero word marks a sample that is not there; its pointer stays null.
        if (word == 0)
            continue;
        // The two low bits are not part of the offset: 0x1003 points at 0x1000. The offset is held
        // in 64 bits so that the sums below cannot wrap, and the header is checked first, so the
        // length word is inside the file when it is read.
        const uint64_t offset = word & ~uint32_t(3);
        // A sample whose header or image would reach past the file is
        // treated as missing: playing it would read beyond the mapping.
        if (offset + SAMPLE_HEADER_BYTES > size || ReadWord(bytes + offset + 4) > size - offset - SAMPLE_HEADER_BYTES)
        {
            ++damaged;
            continue;
        }
        m_Samples[i] = bytes + offset;
    }
    if (damaged > 0)
        TraceWarningF("CSoundManager::OpenSoundFiles : %s: %d samples lie outside the file and stay silent\n",
                      data.c_str(), damaged);
    // A sound without an entry in the configuration keeps volume 100.
    for (int id = 0; id < SOUND_COUNT; ++id)
        m_aVolumes[id] = config.GetInt("SOUND_VOLUMES", GetSoundName(id), 100);
    m_bLoaded = true;
    return true;
}

const uint8_t* CSoundManager::GetSample(int sample) const
{
    return sample >= 0 && size_t(sample) < m_Samples.size() ? m_Samples[size_t(sample)] : nullptr;
}

// Multiplies the master level by three more percentages and scales the result back. The factor is
// a float slightly below one millionth, so with all four at 100 the result is 99.99... and
// truncates to 99, not 100.
int CSoundManager::GetVolume(int a, int b, int c) const
{
    const int64_t product = int64_t(m_iMasterLevel) * a * b * c;
    return Clamp127(int64_t(double(product) * double(0.000001f)));
}

int CSoundManager::PlaySoundFX(int id, int volume, int balance, int frequency, bool loop)
{
    // Id 0 means no sound and is answered without a warning.
    if (id == 0)
        return 0;
    if (id < 0 || id >= SOUND_COUNT)
    {
        // Map scripts may pass any number: refuse it without stopping play.
        TraceWarningF("CSoundManager::PlaySoundFX(): Invalid sound id %i!\n", id);
        return 0;
    }
    if (!g_pChimecraft || !m_bLoaded)
        return 0;
    // Picks one of the id's variants: id 4 starts at sample 36 and has 8 variants, which gives 36
    // to 43.
    const int sample = GetFirstSample(id) + std::rand() % VARIANTS[id];
    // An index file with fewer samples than expected is accepted on loading, so the table can end
    // before this sample.
    if (size_t(sample) >= m_Samples.size())
        return 0;
    const uint8_t* p = m_Samples[size_t(sample)];
    // Null stands for a zero index word or a sample that reached past the data file.
    if (!p)
    {
        TraceWarningF("CSoundManager::PlaySoundFX : Sound %s isn't mapped.\n", GetSoundName(id));
        return 0;
    }
    // A sample begins with its type word, then the length of its image; the image itself follows
    // the header.
    const uint32_t type = ReadWord(p);
    if (type != SAMPLE_TYPE_WAVE)
    {
        TraceWarningF("CSoundManager::PlaySoundFX : Sound %s has unknown Type %u.\n", GetSoundName(id), type);
        return 0;
    }
    return g_pChimecraft->PlaySoundFromMemory(p + SAMPLE_HEADER_BYTES, ".wav", ReadWord(p + 4),
                                              GetVolume(m_iSoundFXLevel, m_aVolumes[id], volume), balance,
                                              frequency, loop);
}

// A cell out of view does not stop the sound from being started; it is started at volume 0.
int CSoundManager::PlaySoundAtPosition(int id, int x, int y, bool loop)
{
    if (id == 0)
        return 0;
    int volume = 0;
    int balance = 0;
    GetPositionVolumeAndPan(x, y, volume, balance);
    return PlaySoundFX(id, volume, balance, 100, loop);
}

int CSoundManager::PlaySoundFile(const std::string& path, int volume, int balance)
{
    return g_pChimecraft ? g_pChimecraft->PlaySoundFile(path, volume, balance) : 0;
}

void CSoundManager::GetPositionVolumeAndPan(int x, int y, int& volume, int& balance) const
{
    // These values stand at every early return: silent, with the balance at its upper end.
    volume = 0;
    balance = 127;
    if (!m_pView || !g_pLumenforge || !m_pView->IsCellVisible(x, y))
        return;
    int sx = 0;
    int sy = 0;
    // A cell the graphics library cannot place has no screen position.
    if (g_pLumenforge->GetScreenOffsetsByMapIndices(x, y, sx, sy) == ScreenResult::FAILED)
        return;
    const int64_t w = g_pLumenforge->GetOutputWidth();
    const int64_t h = g_pLumenforge->GetOutputHeight();
    if (sx < 0 || sy < 0 || w <= 0 || h <= 0)
        return;
    const int64_t dx = (w >> 1) - sx;
    const int64_t dy = (h >> 1) - sy;
    // In 64 bits: for a cell far off the output the squares times 100
    // leave 32 bits and the wrapped value would play it loud.
    const int64_t quarter = std::max<int64_t>((h * h + w * w) / 4, 1);
    // The loudness falls with the squared distance from the middle and reaches 0 at the corners.
    // On an 800 by 600 output quarter is 250000: the point (200, 300) is 200 pixels off, 40000 *
    // 100 / 250000 = 16, so v is 84. Beyond the corners v turns negative.
    int64_t v = 100 - (dx * dx + dy * dy) * 100 / quarter;
    // The zoom level scales the loudness in hundredths; with z at 100 the 84 becomes 83, again
    // through a float factor slightly too small.
    const int64_t z = int64_t(m_pView->GetZoomLevel() + 20.0);
    v = int64_t(double(v * z) * double(0.01f));
    // A cell right of the output would give a balance beyond the range.
    balance = int(std::min<int64_t>(int64_t(sx) * 127 / w, 127));
    // The clamp makes the narrowing to int lossless; a negative v ends as volume 0 in GetVolume.
    volume = GetVolume(m_iSoundFXLevel, int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)), m_iSoundFXLevel);
}

// The level is a percentage of the master level: 80 under a master of 50 gives 40. The result is
// kept even without the library, since starting or changing a playlist passes it on.
void CSoundManager::SetMusicVolume(int level)
{
    m_iMusicLevel = level;
    m_iStreamVolume = Clamp127(int64_t(level) * m_iMasterLevel / 100);
    if (g_pChimecraft)
        g_pChimecraft->ChangeStreamVolume(m_iStreamVolume);
}

// Sounds started later read m_iSoundFXLevel through GetVolume; the clamped product goes to the
// library at once.
void CSoundManager::SetSoundFXVolume(int level)
{
    m_iSoundFXLevel = level;
    m_iSampleVolume = Clamp127(int64_t(level) * m_iMasterLevel / 100);
    if (g_pChimecraft)
        g_pChimecraft->ChangeSoundVolume(m_iSampleVolume);
}

int CSoundManager::StartSoundtrack(int set, int playlist, const std::string& folder)
{
    if (!g_pChimecraft)
        return 0;
    // Asking for the current set again does not restart the music, and the playlist argument is
    // then ignored.
    if (set == m_iSoundtrackSet)
        return m_iPlaylistHandle;
    // The folder has two roles: with a negative set it holds the user's own titles, otherwise it
    // is a second place to look for configured ones.
    if (!folder.empty() && set < 0)
    {
        if (!BuildUserPlaylist(folder))
            return 0;
        // A user's folder fills a single playlist, so any other number would point at none.
        playlist = 0;
    }
    else if (!BuildPlaylists(set, folder))
        return 0;
    // Set only after building, because building calls StopStreams, which clears it. A failed build
    // therefore leaves no set current, and the next call tries again.
    m_iSoundtrackSet = set;
    m_iPlaylistHandle = g_pChimecraft->StartPlaylist(playlist, m_iStreamVolume);
    return m_iPlaylistHandle;
}

// Needs the library and a folder name that is not empty; StartSoundtrack checks both. A folder
// that cannot be opened or has no MP3 file gives false.
bool CSoundManager::BuildUserPlaylist(const std::string& folder)
{
    StopStreams();
    g_pChimecraft->CreatePlaylists(1);
    g_pChimecraft->InitPlaylist(0, 0);
    std::string base = folder;
    if (base.back() != '\\' && base.back() != '/')
        base += '\\';
    // The folder's MP3 files in name order, whichever separator it ends in.
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ResolveGamePath(base.c_str()), error))
    {
        std::string name = entry.path().filename().string();
        std::string lower = name;
        // Lower case is used just for comparing, so Song.MP3 is found and added under its real
        // name. A file called only ".mp3" is too short to count.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (entry.is_regular_file(error) && lower.size() > 4 && lower.ends_with(".mp3"))
            names.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting makes the playlist repeatable. It compares bytes:
    // Z.mp3 comes before a.mp3.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        g_pChimecraft->AddTitleToPlaylist(0, base + name, USER_TITLE_FADE);
    return !names.empty();
}

bool CSoundManager::BuildPlaylists(int set, const std::string& folder)
{
    StopStreams();
    g_pChimecraft->CreatePlaylists(PLAYLIST_COUNT);
    // A negative set loads the titles of all sets; a given one loads its own and then the menu's.
    if (set < 0)
        for (int s = 0; s < SET_COUNT; ++s)
            LoadSoundtracks(s, folder);
    else
    {
        LoadSoundtracks(set, folder);
        LoadSoundtracks(MENU_SET, folder);
    }
    return true;
}

bool CSoundManager::LoadSoundtracks(int set, const std::string& folder)
{
    if (set < 0 || set >= SET_COUNT || !m_pConfig)
        return false;
    for (int p = 0; p < PLAYLIST_COUNT; ++p)
    {
        // For set 0 and playlist 0 the section is ROMANSOUNDTRACKS_SETTLE, its keys are ROMAN0,
        // ROMAN1 and so on, and the fade times stand under the same keys in
        // ROMANSOUNDTRACKS_SETTLE_FADETIME.
        const std::string section = std::string(SET_NAMES[set]) + "SOUNDTRACKS_" + PLAYLIST_NAMES[p];
        const int count = m_pConfig->GetKeyCount(section.c_str());
        if (count <= 0)
            continue;
        g_pChimecraft->InitPlaylist(p, 0);
        const std::string fadeSection = section + "_FADETIME";
        for (int k = 0; k < count; ++k)
        {
            const std::string key = SET_NAMES[set] + std::to_string(k);
            std::string path;
            m_pConfig->GetString(path, section.c_str(), key.c_str(), "");
            // A gap in the numbering is skipped, but it still uses up one of the count's steps.
            if (path.empty())
                continue;
            // The path is tried as written, then below the folder; a title found in neither place
            // is left out of the playlist.
            if (!Opens(path))
            {
                if (folder.empty() || !Opens(folder + "\\" + path))
                    continue;
                path = folder + "\\" + path;
            }
            g_pChimecraft->AddTitleToPlaylist(p, path, m_pConfig->GetInt(fadeSection.c_str(), key.c_str(), 0));
        }
    }
    return true;
}

void CSoundManager::ChangePlaylist(int playlist)
{
    if (g_pChimecraft)
        g_pChimecraft->ChangePlaylist(playlist, m_iStreamVolume);
}

void CSoundManager::StopStreams()
{
    if (g_pChimecraft)
        g_pChimecraft->StopStreams();
    // Forgetting the set makes the next StartSoundtrack build and start again instead of returning
    // the old handle.
    m_iSoundtrackSet = NO_SOUNDTRACK;
}

void CSoundManager::StopAllSounds()
{
    if (!g_pChimecraft)
        return;
    // The handles stay in their channels; UpdateAmbientSounds asks the library about them on its
    // next call and starts or releases the channel accordingly.
    for (const SAmbientChannel& channel : m_aAmbient)
        if (channel.m_iHandle > 0 && g_pChimecraft->IsRunning(channel.m_iHandle))
            g_pChimecraft->StopSample(channel.m_iHandle);
    g_pChimecraft->StopPlayback();
}

// Without the library every handle counts as running.
bool CSoundManager::IsSoundRunning(int handle) const
{
    return !g_pChimecraft || g_pChimecraft->IsRunning(handle);
}

// Each call moves every channel one step: start silent and fade in, follow the view, fade out, or
// release. The fading flags carry the state from call to call.
void CSoundManager::UpdateAmbientSounds()
{
    if (!g_pChimecraft || !g_pLumenforge || !m_pView)
        return;
    const uint32_t cell =
        g_pLumenforge->GetClosestMapPoint(g_pLumenforge->GetOutputWidth() / 2, g_pLumenforge->GetOutputHeight() / 2);
    const int x = int(cell & 0xFFFF);
    const int y = int(cell >> 16);
    // Landscape flags are kept per block of 16 by 16 cells, 64 blocks to a row: cell (40, 20) is
    // in block 1 * 64 + 2 = 66.
    const uint8_t flags = m_pView->GetAmbientFlags((y / 16) * 64 + x / 16);
    int volume = 0;
    int balance = 0;
    GetPositionVolumeAndPan(x, y, volume, balance);
    if (volume < 5)
        volume = 0;
    for (SAmbientChannel& channel : m_aAmbient)
    {
        const bool running = channel.m_iHandle > 0 && g_pChimecraft->IsRunning(channel.m_iHandle);
        if (flags & channel.m_byLandscape)
        {
            if (!running)
            {
                // Started at volume 0 and looped, so that the fade after it brings the sound in
                // without a jump.
                const int handle = PlaySoundFX(channel.m_iSound, 0, balance, 100, true);
                channel.m_bFadingOut = false;
                if (handle > 0)
                {
                    channel.m_iHandle = handle;
                    g_pChimecraft->Fade(handle, volume, AMBIENT_FADE_MS);
                    channel.m_bFadingIn = true;
                }
                else
                    channel.m_iHandle = -1;
            }
            else
            {
                // While fading in, the volume is left alone, or setting it would cut the fade
                // short. Once the channel has reached the wanted volume, it follows the view
                // directly.
                if (volume <= g_pChimecraft->GetVolume(channel.m_iHandle))
                    channel.m_bFadingIn = false;
                if (!channel.m_bFadingIn)
                {
                    g_pChimecraft->ChangePan(channel.m_iHandle, balance);
                    g_pChimecraft->ChangeVolume(channel.m_iHandle, volume);
                }
                channel.m_bFadingOut = false;
            }
        }
        else if (running && !channel.m_bFadingOut)
        {
            g_pChimecraft->Fade(channel.m_iHandle, 0, AMBIENT_FADE_MS);
            channel.m_bFadingOut = true;
            channel.m_bFadingIn = false;
        }
        // A channel whose sound has ended gives its handle back and returns to the idle state,
        // ready to be started again.
        if (channel.m_iHandle > 0 && !g_pChimecraft->IsRunning(channel.m_iHandle))
        {
            g_pChimecraft->StopSample(channel.m_iHandle);
            channel.m_bFadingIn = false;
            channel.m_bFadingOut = false;
            channel.m_iHandle = -1;
        }
    }
}
