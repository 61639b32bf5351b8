/*
 * Drives bass.dll through its exported functions, with waves built in memory and the WAV files of
 * the sounds directory. The fixture loads the library and initialises the default device anew for
 * each test, and releases both afterwards. A playback test loads a sample, asks it for a channel,
 * plays that channel and asks again: a handle of 0 means that no playback is free. Sounds run in
 * real time, so their lengths decide what is still busy when the next question comes.
 */
#include "platform/audio/BassApi.h"
#include "tests/platform/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A 16-bit mono WAV of the given length, 22050 Hz.
std::vector<uint8_t> MakeWave(int milliseconds)
{
    // The division drops a part frame: 50 ms gives 22050 * 50 / 1000 = 1102 frames, so 2204 data
    // bytes. Zero milliseconds leaves the bare 44-byte head, which BadDataLoadsNothing uses as a
    // blank.
    const DWORD rate = 22050, frames = rate * milliseconds / 1000;
    std::vector<uint8_t> wav(44 + frames * 2);
    auto put32 = [&](size_t at, DWORD v) { memcpy(&wav[at], &v, 4); };
    auto put16 = [&](size_t at, WORD v) { memcpy(&wav[at], &v, 2); };
    memcpy(&wav[0], "RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk head.
    put32(4, DWORD(wav.size() - 8));
    memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    memcpy(&wav[36], "data", 4);
    put32(40, frames * 2);
    // The amplitude of 8000 stays well inside the 16-bit range, so the cast to short cannot
    // overflow.
    for (DWORD i = 0; i < frames; ++i) put16(44 + i * 2, WORD(short(std::sin(i * 0.1) * 8000)));
    return wav;
}

class Bass : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_module = LoadLibraryA((BinDir() + "bass.dll").c_str());
        ASSERT_NE(m_module, nullptr);
        init = Get<BassInitFn>("BASS_Init");
        start = Get<BassStartFn>("BASS_Start");
        sampleLoad = Get<BassSampleLoadFn>("BASS_SampleLoad");
        getChannel = Get<BassSampleGetChannelFn>("BASS_SampleGetChannel");
        play = Get<BassChannelPlayFn>("BASS_ChannelPlay");
        stop = Get<BassStopFn>("BASS_Stop");
        free = Get<BassFreeFn>("BASS_Free");
        // A missing export shows up here as a null pointer, before a test calls through it.
        ASSERT_TRUE(init && start && sampleLoad && getChannel && play && stop && free);
        // The default device; Wine without sound hardware runs the mixer on its own clock.
        ASSERT_TRUE(init(BASS_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr));
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        // Runs after a failed SetUp too, hence the null checks. The device goes first because the
        // function pointers lead into the module that FreeLibrary may unmap.
        if (free) free();
        if (m_module) FreeLibrary(m_module);
    }
    template <typename Fn>
    Fn Get(const char* name) { return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_module, name))); }

    HSAMPLE LoadMemory(const std::vector<uint8_t>& wav, DWORD max, DWORD flags)
    {
        return sampleLoad(TRUE, wav.data(), 0, DWORD(wav.size()), max, flags);
    }
    // Waits until the sample has a free playback again; false after two seconds.
    bool WaitForFreeChannel(HSAMPLE sample)
    {
        for (int i = 0; i < 200; ++i) {
            // Asking does not occupy the playback: a channel turns busy when it is played, so the
            // caller can ask again and get the same one.
            if (getChannel(sample, FALSE)) return true;
            Sleep(10);
        }
        return false;
    }

    HMODULE m_module = nullptr;
    BassInitFn init = nullptr;
    BassStartFn start = nullptr;
    BassSampleLoadFn sampleLoad = nullptr;
    BassSampleGetChannelFn getChannel = nullptr;
    BassChannelPlayFn play = nullptr;
    BassStopFn stop = nullptr;
    BassFreeFn free = nullptr;
};

}  // namespace

TEST_F(Bass, TheClientsSoundsLoadFromFileAndFromMemory)
{
    // Walks 2000 to 2022, then jumps to 29000 and ends with 29015: 39 files.
    for (int id = 2000; id <= 29015; id = id == 2022 ? 29000 : id + 1) {
        std::string path = SoundsDir() + std::to_string(id) + ".wav";
        EXPECT_NE(sampleLoad(FALSE, path.c_str(), 0, 0, 3, BASS_SAMPLE_OVER_POS), 0u) << path;
    }
    std::vector<uint8_t> wav = MakeWave(50);
    EXPECT_NE(LoadMemory(wav, 3, BASS_SAMPLE_OVER_POS), 0u);
    // The same bytes after an offset.
    std::vector<uint8_t> padded(16, 0);
    padded.insert(padded.end(), wav.begin(), wav.end());
    // The length counts from the offset, so it is the wave's own size without the 16 bytes of
    // padding.
    EXPECT_NE(sampleLoad(TRUE, padded.data(), 16, DWORD(wav.size()), 1, 0), 0u);
}

TEST_F(Bass, BadDataLoadsNothing)
{
    std::vector<uint8_t> wav = MakeWave(20);
    std::vector<uint8_t> noData(wav.begin(), wav.begin() + 36);  // head cut before the samples
    std::vector<uint8_t> wrongBits = wav;
    // Offset 34 holds the bits per sample: 12 instead of 16, while the block size still says 2
    // bytes.
    wrongBits[34] = 12;
    // 601 seconds of 8-bit sound at 1000 Hz: more than a sample may hold once mixed.
    std::vector<uint8_t> overlong = MakeWave(0);
    // At one byte per frame the byte count is 601 * 1000 = 601000, and the byte rate equals the
    // sample rate.
    const DWORD rate = 1000, bytes = 601 * rate;
    const WORD align = 1, bits = 8;
    memcpy(&overlong[24], &rate, 4);
    memcpy(&overlong[28], &rate, 4);
    memcpy(&overlong[32], &align, 2);
    memcpy(&overlong[34], &bits, 2);
    memcpy(&overlong[40], &bytes, 4);
    overlong.resize(44 + bytes, 128);
    EXPECT_EQ(LoadMemory(overlong, 1, 0), 0u);
    // A RIFF form whose size of 4 covers just the word WAVE, so there is neither a format nor a
    // data chunk.
    const char text[] = "RIFF\x04\0\0\0WAVE";
    EXPECT_EQ(LoadMemory(noData, 3, 0), 0u);
    EXPECT_EQ(LoadMemory(wrongBits, 3, 0), 0u);
    EXPECT_EQ(sampleLoad(TRUE, text, 0, sizeof text, 3, 0), 0u);
    EXPECT_EQ(sampleLoad(TRUE, wav.data(), 0, 0, 3, 0), 0u);
    // A sample that allows no playbacks is refused even though its data is good.
    EXPECT_EQ(LoadMemory(wav, 0, 0), 0u);
    EXPECT_EQ(sampleLoad(FALSE, (SoundsDir() + "none.wav").c_str(), 0, 0, 3, 0), 0u);
    EXPECT_EQ(getChannel(12345, FALSE), 0u);
    EXPECT_FALSE(play(0x12340001, TRUE));
}

TEST_F(Bass, APlaybackEndsAndFreesItsChannel)
{
    // One playback and no take-over flag: while it sounds, the sample has nothing else to offer.
    HSAMPLE sample = LoadMemory(MakeWave(60), 1, 0);
    ASSERT_NE(sample, 0u);
    HCHANNEL channel = getChannel(sample, FALSE);
    ASSERT_NE(channel, 0u);
    ASSERT_TRUE(play(channel, TRUE));
    EXPECT_EQ(getChannel(sample, FALSE), 0u) << "the only playback is busy";
    ASSERT_TRUE(WaitForFreeChannel(sample)) << "the sound never finished playing";
    EXPECT_EQ(getChannel(sample, FALSE), channel);
}

TEST_F(Bass, AFourthPlaybackTakesOverTheOldestOfThree)
{
    // Three seconds outlast the three 60 ms pauses, so all three playbacks are still sounding when
    // the fourth is asked for.
    HSAMPLE sample = LoadMemory(MakeWave(3000), 3, BASS_SAMPLE_OVER_POS);
    ASSERT_NE(sample, 0u);
    HCHANNEL started[3];
    for (HCHANNEL& channel : started) {
        channel = getChannel(sample, FALSE);
        ASSERT_NE(channel, 0u);
        ASSERT_TRUE(play(channel, TRUE));
        // The pauses set the playbacks apart: the first has run about 180 ms at the end, the last
        // about 60 ms, which makes the oldest one unambiguous.
        Sleep(60);
    }
    EXPECT_NE(started[0], started[1]);
    EXPECT_NE(started[1], started[2]);
    EXPECT_NE(started[0], started[2]);
    EXPECT_EQ(getChannel(sample, FALSE), started[0]);

    HSAMPLE plain = LoadMemory(MakeWave(3000), 1, 0);
    ASSERT_TRUE(play(getChannel(plain, FALSE), TRUE));
    EXPECT_EQ(getChannel(plain, FALSE), 0u) << "without take-over a busy sample gives no channel";
}

TEST_F(Bass, StopEndsEveryPlaybackAndFreeReleasesTheSamples)
{
    HSAMPLE sample = LoadMemory(MakeWave(3000), 1, 0);
    ASSERT_TRUE(play(getChannel(sample, FALSE), TRUE));
    EXPECT_EQ(getChannel(sample, FALSE), 0u);
    ASSERT_TRUE(stop());
    // The sound had nearly three seconds left, so a free channel here comes from the stop and not
    // from its natural end.
    EXPECT_NE(getChannel(sample, FALSE), 0u);
    ASSERT_TRUE(start());

    EXPECT_FALSE(init(BASS_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr)) << "already initialised";
    ASSERT_TRUE(free());
    // The second call has no device left to release and reports failure. Sample handles from
    // before are dead as well, and loading fails until the next init.
    EXPECT_FALSE(free());
    EXPECT_EQ(getChannel(sample, FALSE), 0u);
    EXPECT_EQ(LoadMemory(MakeWave(20), 1, 0), 0u);
    // Loading needs an initialised device, not an audible one. TearDown releases this one.
    ASSERT_TRUE(init(BASS_DEVICE_NO_SOUND, 44100, 0, nullptr, nullptr));
    EXPECT_NE(LoadMemory(MakeWave(20), 1, 0), 0u);
}
