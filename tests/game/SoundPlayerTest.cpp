// The sound player over the audio library: samples from the program's sound resources, and
// failures that send the caller to the platform's sound.
#include "game/GameSounds.h"
#include "game/SoundPlayer.h"
#include "net/PvkUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The folder of the libraries the client loads, build/bin beside the test programs.
std::string LibraryDir()
{
    char dir[PVK_PATH_MAX_OUT] = "";
    PvkGetModuleDir(dir);
    return std::string(dir) + "..\\bin";
}

class SoundPlayer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetDllDirectoryA(LibraryDir().c_str())); }
    void TearDown() override { SetDllDirectoryA(nullptr); }
};

}  // namespace

TEST_F(SoundPlayer, WithoutTheLibraryEverySoundFails)
{
    SetDllDirectoryA(nullptr);
    CSoundPlayer player;
    EXPECT_FALSE(player.Init());
    EXPECT_FALSE(player.Play(SND_THROW));
    EXPECT_EQ(player.LoadSample(SND_THROW, "sound"), 0u);
    EXPECT_EQ(player.FindSample(SND_THROW, "sound"), 0u);
}

TEST_F(SoundPlayer, PlaysResourcesAndCachesTheirSamples)
{
    CSoundPlayer player;
    ASSERT_TRUE(player.Init());
    EXPECT_EQ(player.FindSample(SND_THROW, "sound"), 0u);
    EXPECT_TRUE(player.Play(SND_THROW));
    const HSAMPLE sample = player.FindSample(SND_THROW, "sound");
    EXPECT_NE(sample, 0u);
    // Three playbacks per sample; the fourth at once takes over the oldest.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(player.Play(SND_THROW)) << i;
    EXPECT_EQ(player.FindSample(SND_THROW, "sound"), sample);
    // An id without a sound resource is refused and not cached.
    EXPECT_FALSE(player.Play(1));
    EXPECT_EQ(player.FindSample(1, "sound"), 0u);
}

// A playback that does not start is a failure, so that the caller plays the platform's sound:
// here the output was freed under the player, and its cached sample is gone with it.
TEST_F(SoundPlayer, FailedPlaybackIsReported)
{
    CSoundPlayer player;
    ASSERT_TRUE(player.Init());
    ASSERT_TRUE(player.Play(SND_PASS));
    HMODULE library = GetModuleHandleA("bass.dll");
    ASSERT_NE(library, nullptr);
    auto freeOutput = reinterpret_cast<BassFreeFn>(reinterpret_cast<void*>(GetProcAddress(library, "BASS_Free")));
    ASSERT_NE(freeOutput, nullptr);
    ASSERT_TRUE(freeOutput());
    EXPECT_NE(player.FindSample(SND_PASS, "sound"), 0u);
    EXPECT_FALSE(player.Play(SND_PASS));
}
