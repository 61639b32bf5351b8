#pragma once
// The game's sound effects through the audio library (bass.dll), loaded at run time so that
// effects can overlap: each sound resource becomes a sample on its first use, and every playback
// starts a channel of it. Without the library, or when a playback fails, Play says so and the
// caller plays the resource through the platform instead.
// Threads: user-interface thread only. Ownership: the library and its samples are the player's.
#include <windows.h>

#include <map>
#include <string>

#include "platform/audio/BassApi.h"

class CSoundPlayer {
public:
    CSoundPlayer() = default;
    ~CSoundPlayer();
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // Loads the library and starts the output on the default device; false without the library
    // or when it lacks one of the functions the player calls.
    bool Init();
    // True when a channel of the sound resource was started.
    bool Play(UINT resourceId);
    // The sample of the program's resource, loaded and cached; 0 when there is none.
    HSAMPLE LoadSample(UINT resourceId, const char* type);
    // The cached sample, 0 when not cached (or without the library).
    HSAMPLE FindSample(UINT resourceId, const char* type) const;

private:
    static std::string SampleKey(UINT resourceId, const char* type);
    void Unload();

    HMODULE m_library = nullptr;
    BassInitFn m_init = nullptr;
    BassStartFn m_start = nullptr;
    BassSampleLoadFn m_sampleLoad = nullptr;
    BassSampleGetChannelFn m_getChannel = nullptr;
    BassChannelPlayFn m_channelPlay = nullptr;
    BassStopFn m_stop = nullptr;
    BassFreeFn m_free = nullptr;
    std::map<std::string, HSAMPLE> m_samples;
};
