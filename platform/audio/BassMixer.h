#pragma once
// The audio library's engine: samples held as 16-bit stereo frames, each with a fixed number of
// playback channels, mixed by one thread into the system's wave output, which that thread opens.
// Without a usable output device the mixer keeps time on its own, so playback starts and ends as
// it would with sound.
#include "platform/audio/BassApi.h"

#include <mmsystem.h>

#include <map>
#include <mutex>
#include <vector>

class CBassMixer {
public:
    static CBassMixer& Get();

    BOOL Init(int device, DWORD freq);
    BOOL Start();
    BOOL Stop();
    BOOL Free();
    HSAMPLE LoadSample(const uint8_t* data, size_t size, DWORD maxPlaybacks, DWORD flags);
    HCHANNEL GetChannel(HSAMPLE sample, BOOL onlyNew);
    BOOL Play(HCHANNEL channel, BOOL restart);

    // Milliseconds of sound in one mixed block; also the pace of the mixer without a device.
    static constexpr DWORD BLOCK_MS = 20;
    static constexpr int BLOCKS = 4;

private:
    struct Channel {
        bool playing = false;
        size_t position = 0;  // in frames
    };
    struct Sample {
        std::vector<int16_t> frames;  // interleaved stereo
        DWORD flags = 0;
        std::vector<Channel> channels;
    };

    CBassMixer();
    ~CBassMixer();
    static DWORD WINAPI ThreadMain(LPVOID self);
    void OpenDevice();
    void Run();
    void MixBlock(int16_t* out, size_t frames);
    Sample* FindSample(HSAMPLE handle);
    Channel* FindChannel(HCHANNEL handle);

    std::recursive_mutex m_lock;
    bool m_initialised = false;
    bool m_started = false;
    bool m_quit = false;
    DWORD m_rate = 44100;
    int m_device = BASS_DEVICE_DEFAULT;
    HWAVEOUT m_waveOut = nullptr;  // none: the mixer runs without a device; set by the mixer's thread
    HANDLE m_wake = nullptr;       // set by the device when a block is done, and to end the thread
    HANDLE m_thread = nullptr;
    std::map<HSAMPLE, Sample> m_samples;
    HSAMPLE m_nextSample = 1;
};
