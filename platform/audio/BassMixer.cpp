#include "platform/audio/BassMixer.h"

#include "platform/audio/WaveData.h"

namespace {

// A channel handle is its sample's handle in the high word and its playback slot + 1 in the low.
constexpr DWORD MAX_SAMPLES = 0xFFFF;
constexpr DWORD MAX_PLAYBACKS = 0xFFFF;

// Sample 3 with slot 0 gives 0x30001. Adding 1 keeps the low word from being 0, which FindChannel
// refuses, and the two limits above keep each half within 16 bits.
HCHANNEL MakeChannel(HSAMPLE sample, size_t slot)
{
    return (sample << 16) | DWORD(slot + 1);
}

}  // namespace

CBassMixer& CBassMixer::Get()
{
    static CBassMixer mixer;
    return mixer;
}

CBassMixer::CBassMixer() = default;

CBassMixer::~CBassMixer() = default;

BOOL CBassMixer::Init(int device, DWORD freq)
{
    if (device < BASS_DEVICE_DEFAULT || freq < 8000 || freq > 192000) return FALSE;
    std::lock_guard lock(m_lock);
    if (m_initialised) return FALSE;
    m_rate = freq;
    m_wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!m_wake) return FALSE;
    m_device = device;
    m_quit = false;
    m_started = true;
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    if (!m_thread) {
        CloseHandle(m_wake);
        m_wake = nullptr;
        return FALSE;
    }
    m_initialised = true;
    return TRUE;
}

BOOL CBassMixer::Start()
{
    std::lock_guard lock(m_lock);
    if (!m_initialised) return FALSE;
    if (!m_started && m_waveOut) waveOutRestart(m_waveOut);
    m_started = true;
    SetEvent(m_wake);
    return TRUE;
}

// Positions are kept, so a later Play without restart goes on from where the sound was cut off.
BOOL CBassMixer::Stop()
{
    std::lock_guard lock(m_lock);
    if (!m_initialised) return FALSE;
    m_started = false;
    if (m_waveOut) waveOutPause(m_waveOut);
    // Stopping the output stops everything that plays on it.
    for (auto& entry : m_samples)
        for (Channel& channel : entry.second.channels) channel.playing = false;
    return TRUE;
}

BOOL CBassMixer::Free()
{
    HANDLE thread;
    {
        std::lock_guard lock(m_lock);
        if (!m_initialised) return FALSE;
        m_quit = true;
        SetEvent(m_wake);
        thread = m_thread;
    }
    // Waited for with the lock released: Run must take m_lock to see m_quit, so holding it here
    // would block both threads for good.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    std::lock_guard lock(m_lock);
    // Closed only after the thread has ended, since Run waits on this event and the output signals
    // it until Run closes the output.
    CloseHandle(m_wake);
    m_wake = nullptr;
    m_thread = nullptr;
    m_samples.clear();
    m_initialised = false;
    return TRUE;
}

HSAMPLE CBassMixer::LoadSample(const uint8_t* data, size_t size, DWORD maxPlaybacks, DWORD flags)
{
    if (maxPlaybacks < 1 || maxPlaybacks > MAX_PLAYBACKS) return 0;
    DWORD rate;
    {
        std::lock_guard lock(m_lock);
        if (!m_initialised || m_nextSample > MAX_SAMPLES) return 0;
        rate = m_rate;
    }
    Sample sample;
    // Decoding happens outside the lock so that a long sound does not hold up the mixing. Free may
    // run meanwhile, which is why m_initialised is tested again afterwards.
    if (!DecodeWave(data, size, rate, &sample.frames)) return 0;
    sample.flags = flags;
    sample.channels.resize(maxPlaybacks);
    std::lock_guard lock(m_lock);
    if (!m_initialised) return 0;
    // The count goes on across Free and a new Init, so a handle from before finds no sample
    // instead of a different one.
    HSAMPLE handle = m_nextSample++;
    m_samples.emplace(handle, std::move(sample));
    return handle;
}

// Call with m_lock held, and use the pointer only while it is held: Free clears the map.
CBassMixer::Sample* CBassMixer::FindSample(HSAMPLE handle)
{
    auto found = m_samples.find(handle);
    return found == m_samples.end() ? nullptr : &found->second;
}

CBassMixer::Channel* CBassMixer::FindChannel(HCHANNEL handle)
{
    Sample* sample = FindSample(handle >> 16);
    size_t slot = handle & 0xFFFF;
    if (!sample || slot == 0 || slot > sample->channels.size()) return nullptr;
    return &sample->channels[slot - 1];
}

// The slot is not reserved here; it counts as busy only once Play marks it, so two calls without a
// Play between them can give the same handle.
HCHANNEL CBassMixer::GetChannel(HSAMPLE handle, BOOL /*onlyNew*/)
{
    std::lock_guard lock(m_lock);
    Sample* sample = FindSample(handle);
    if (!sample) return 0;
    size_t oldest = 0;
    for (size_t slot = 0; slot < sample->channels.size(); ++slot) {
        if (!sample->channels[slot].playing) return MakeChannel(handle, slot);
        // On equal positions the lowest slot stays the choice.
        if (sample->channels[slot].position > sample->channels[oldest].position) oldest = slot;
    }
    if (!(sample->flags & BASS_SAMPLE_OVER_POS)) return 0;
    // All busy: the playback that has played longest is taken over.
    sample->channels[oldest].playing = false;
    return MakeChannel(handle, oldest);
}

// Without restart a channel that is already playing is left alone. After Stop the channel is only
// marked: it moves on once Start lets Run mix again.
BOOL CBassMixer::Play(HCHANNEL handle, BOOL restart)
{
    std::lock_guard lock(m_lock);
    Channel* channel = FindChannel(handle);
    if (!channel) return FALSE;
    if (restart || !channel->playing) {
        if (restart) channel->position = 0;
        channel->playing = true;
    }
    return TRUE;
}

// Call with m_lock held. Writes frames stereo frames to out, silence where nothing plays.
void CBassMixer::MixBlock(int16_t* out, size_t frames)
{
    std::vector<int> sum(frames * 2, 0);
    for (auto& entry : m_samples) {
        Sample& sample = entry.second;
        size_t length = sample.frames.size() / 2;
        for (Channel& channel : sample.channels) {
            if (!channel.playing) continue;
            size_t n = 0;
            // A sound of 1000 frames in blocks of 882 gives 882 to the first block and 118 to the
            // second; the rest of that block stays as the other channels left it.
            for (; n < frames && channel.position < length; ++n, ++channel.position) {
                sum[n * 2] += sample.frames[channel.position * 2];
                sum[n * 2 + 1] += sample.frames[channel.position * 2 + 1];
            }
            if (channel.position >= length) {
                channel.playing = false;
                channel.position = 0;
            }
        }
    }
    // The sums are held as int, so 30000 + 10000 makes 40000 and is cut to 32767 here instead of
    // wrapping to a negative value.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = int16_t(sum[i] > 32767 ? 32767 : (sum[i] < -32768 ? -32768 : sum[i]));
}

DWORD WINAPI CBassMixer::ThreadMain(LPVOID self)
{
    static_cast<CBassMixer*>(self)->Run();
    return 0;
}

// Opening the device finds and starts the system's audio driver, which takes long: the mixer's
// thread does it, so that the program that starts the library does not wait for it.
void CBassMixer::OpenDevice()
{
    if (m_device == BASS_DEVICE_NO_SOUND) return;
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, m_rate, m_rate * 4, 4, 16, 0};
    const UINT id = m_device == BASS_DEVICE_DEFAULT ? WAVE_MAPPER : UINT(m_device - 1);
    HWAVEOUT waveOut = nullptr;
    // No such device: the mixer runs on its own clock.
    if (waveOutOpen(&waveOut, id, &format, DWORD_PTR(m_wake), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) return;
    std::lock_guard lock(m_lock);
    m_waveOut = waveOut;
    if (!m_started) waveOutPause(m_waveOut);
}

void CBassMixer::Run()
{
    OpenDevice();
    const size_t frames = m_rate * BLOCK_MS / 1000;
    std::vector<int16_t> buffers[BLOCKS];
    WAVEHDR headers[BLOCKS] = {};
    for (int i = 0; i < BLOCKS; ++i) {
        buffers[i].assign(frames * 2, 0);
        headers[i].lpData = reinterpret_cast<LPSTR>(buffers[i].data());
        headers[i].dwBufferLength = DWORD(frames * 4);
        if (m_waveOut) waveOutPrepareHeader(m_waveOut, &headers[i], sizeof(WAVEHDR));
        headers[i].dwFlags |= WHDR_DONE;  // free to be filled
    }
    DWORD due = GetTickCount();
    for (;;) {
        {
            std::lock_guard lock(m_lock);
            if (m_quit) break;
            if (m_started) {
                if (m_waveOut) {
                    for (WAVEHDR& header : headers) {
                        if (!(header.dwFlags & WHDR_DONE)) continue;
                        MixBlock(reinterpret_cast<int16_t*>(header.lpData), frames);
                        header.dwFlags &= ~WHDR_DONE;
                        waveOutWrite(m_waveOut, &header, sizeof(WAVEHDR));
                    }
                } else {
                    // No device: the blocks are mixed and dropped at the pace they would play.
                    for (DWORD now = GetTickCount(); int(now - due) >= 0; due += BLOCK_MS)
                        MixBlock(buffers[0].data(), frames);
                }
            } else {
                due = GetTickCount();
            }
        }
        WaitForSingleObject(m_wake, BLOCK_MS);
    }
    if (m_waveOut) {
        waveOutReset(m_waveOut);
        for (WAVEHDR& header : headers) waveOutUnprepareHeader(m_waveOut, &header, sizeof(WAVEHDR));
        waveOutClose(m_waveOut);
        m_waveOut = nullptr;
    }
}
