/*
 * Plays sounds embedded in the program through library functions looked up at run time. Init has
 * to succeed first: a non-null library handle means that every function pointer is set, and
 * without it the sample lookups return 0, so Play gives up before calling through a pointer.
 * Samples are cached by resource and type, so a sound that loaded once is not loaded again.
 */
#include "game/SoundPlayer.h"

#include "platform/mfc/CWinThread.h"
#include "platform/mfc/CWnd.h"

#include <cstdio>

namespace {

// Three playbacks of one sound can overlap; a fourth takes over the one that is furthest along
// (BASS_SAMPLE_OVER_POS).
constexpr DWORD kPlaybacksPerSample = 3;
constexpr char kSoundType[] = "sound";

template <typename Fn>
Fn Lookup(HMODULE library, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

CSoundPlayer::~CSoundPlayer()
{
    if (m_library) {
        // Output is stopped and the device freed while the library is still loaded, since both
        // functions live in it.
        m_stop();
        m_free();
    }
    Unload();
}

void CSoundPlayer::Unload()
{
    if (m_library) FreeLibrary(m_library);
    m_library = nullptr;
    // Sample handles mean nothing once their library is gone, so the cache goes with it.
    m_samples.clear();
}

bool CSoundPlayer::Init()
{
    if (m_library) return true;
    m_library = LoadLibraryA("bass.dll");
    if (!m_library) return false;
    m_init = Lookup<BassInitFn>(m_library, "BASS_Init");
    m_start = Lookup<BassStartFn>(m_library, "BASS_Start");
    m_sampleLoad = Lookup<BassSampleLoadFn>(m_library, "BASS_SampleLoad");
    m_getChannel = Lookup<BassSampleGetChannelFn>(m_library, "BASS_SampleGetChannel");
    m_channelPlay = Lookup<BassChannelPlayFn>(m_library, "BASS_ChannelPlay");
    m_stop = Lookup<BassStopFn>(m_library, "BASS_Stop");
    m_free = Lookup<BassFreeFn>(m_library, "BASS_Free");
    // One missing function rejects the whole library, which spares the other methods a test of
    // each pointer.
    if (!m_init || !m_start || !m_sampleLoad || !m_getChannel || !m_channelPlay || !m_stop || !m_free) {
        Unload();
        return false;
    }
    CWnd* owner = AfxGetMainWnd();
    // An output that does not start shows as failed playbacks, which fall back to the platform.
    m_init(BASS_DEVICE_DEFAULT, 44100, 0, owner ? owner->m_hWnd : nullptr, nullptr);
    m_start();
    return true;
}

bool CSoundPlayer::Play(UINT resourceId)
{
    HSAMPLE sample = FindSample(resourceId, kSoundType);
    if (!sample) sample = LoadSample(resourceId, kSoundType);
    if (!sample) return false;
    // FALSE allows a channel already in use to be taken over when no free one is left.
    const HCHANNEL channel = m_getChannel(sample, FALSE);
    return channel && m_channelPlay(channel, TRUE);
}

HSAMPLE CSoundPlayer::LoadSample(UINT resourceId, const char* type)
{
    if (!m_library) return 0;
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(resourceId), type);
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return 0;
    // TRUE marks the source as memory and not a file name, hence the explicit length.
    const HSAMPLE sample =
        m_sampleLoad(TRUE, bytes, 0, SizeofResource(nullptr, resource), kPlaybacksPerSample, BASS_SAMPLE_OVER_POS);
    // A failure is not cached, so the next playback of this sound tries to load it again.
    if (!sample) return 0;
    m_samples[SampleKey(resourceId, type)] = sample;
    return sample;
}

HSAMPLE CSoundPlayer::FindSample(UINT resourceId, const char* type) const
{
    if (!m_library) return 0;
    const auto found = m_samples.find(SampleKey(resourceId, type));
    return found == m_samples.end() ? 0 : found->second;
}

std::string CSoundPlayer::SampleKey(UINT resourceId, const char* type)
{
    char key[96];
    // Resource 12 of type "sound" gets the key "系统音效12sound.sound".
    std::snprintf(key, sizeof key, "系统音效%u%s%s", resourceId, type, ".sound");
    return key;
}
