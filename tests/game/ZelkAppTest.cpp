// The game application's settings, its sound gate and the main frame's layout figures.
#include "game/MainFrame.h"
#include "game/OperateView.h"
#include "game/GameSounds.h"
#include "game/ZelkSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Gives a path where no file is left from an earlier run. The process id keeps test programs
// running at the same time apart.
std::string TempIni(const char* name)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + name + std::to_string(GetCurrentProcessId()) + ".ini";
    DeleteFileA(path.c_str());
    return path;
}

}  // namespace

TEST(ZelkSettings, MissingFileGivesDefaultsAndSaveWritesAllFourKeys)
{
    const std::string ini = TempIni("zelk_settings_");
    ZelkSettings settings;
    settings.Load(ini.c_str());
    EXPECT_EQ(settings.BankerColor, 0x3B40);
    EXPECT_EQ(settings.Silence, 0);
    EXPECT_EQ(settings.SilenceForPass, 0);
    EXPECT_EQ(settings.RejectKanPaiAsk, 0);

    settings.Save(ini.c_str());
    for (const char* key : {"BankerColor", "Silence", "SilenceForPass", "RejectKanPaiAsk"}) {
        char value[16] = "";
        // The call returns the number of characters read, and the default is empty, so a count
        // above zero shows that the key was written, even when its value is just 0.
        EXPECT_GT(GetPrivateProfileStringA("GAMESET", key, "", value, sizeof value, ini.c_str()), 0u) << key;
    }
    DeleteFileA(ini.c_str());
}

TEST(ZelkSettings, ValuesSurviveSaveAndLoad)
{
    const std::string ini = TempIni("zelk_settings_rt_");
    ZelkSettings written;
    written.BankerColor = 0x123456;
    written.Silence = 1;
    written.SilenceForPass = 1;
    written.RejectKanPaiAsk = 1;
    written.Save(ini.c_str());
    char text[16] = "";
    GetPrivateProfileStringA("GAMESET", "BankerColor", "", text, sizeof text, ini.c_str());
    EXPECT_STREQ(text, "1193046");  // decimal, as the file keeps it

    ZelkSettings read;
    read.Load(ini.c_str());
    EXPECT_EQ(read.BankerColor, 0x123456);
    EXPECT_EQ(read.Silence, 1);
    EXPECT_EQ(read.SilenceForPass, 1);
    EXPECT_EQ(read.RejectKanPaiAsk, 1);
    DeleteFileA(ini.c_str());
}

// Silence mutes each sound tried here, whatever the other setting says. SilenceForPass alone mutes
// SND_PASS and leaves throws and dealing audible.
TEST(ZelkSettings, SoundGate)
{
    struct Row {
        int silence, silenceForPass;
        UINT sound;
        bool plays;
    };
    const Row rows[] = {
        {0, 0, SND_PASS, true},  {0, 0, SND_THROW, true}, {0, 1, SND_PASS, false},
        {0, 1, SND_THROW, true}, {0, 1, SND_DEAL, true},  {1, 0, SND_THROW, false},
        {1, 0, SND_PASS, false}, {1, 1, SND_CLICK, false},
    };
    for (const Row& row : rows) {
        ZelkSettings settings;
        settings.Silence = row.silence;
        settings.SilenceForPass = row.silenceForPass;
        EXPECT_EQ(settings.AllowsSound(row.sound), row.plays)
            << "silence " << row.silence << " for pass " << row.silenceForPass << " sound " << row.sound;
    }
}

// The width does not simply grow with the screen: 1023 gives 850 but 1024 gives 821. The two
// neighbouring rows pin that step.
TEST(MainFrame, TableViewWidthPerScreenWidth)
{
    const std::pair<int, int> rows[] = {{1024, 821}, {800, 677}, {1280, 995}, {1023, 850}, {1600, 1244}};
    for (const auto& [screen, width] : rows) EXPECT_EQ(CMainFrame::TableViewWidth(screen), width) << screen;
}

// Leave is shown at every width; settings joins it from two button widths, rules from three and
// the spare from four. The space left over is split evenly around the shown buttons, rounded down:
// at 200, three buttons leave 35, a quarter of that is 8, and the buttons start at 8, 71 and 134.
// A pane narrower than one button keeps leave at 0 instead of a negative position.
TEST(OperateView, ButtonPositionsByPaneWidth)
{
    constexpr int w = 55;
    struct Row {
        int cx;
        std::array<int, 4> x;  // rules, settings, spare, leave; hidden ones at cx + 10
    };
    const Row rows[] = {
        {40, {50, 50, 50, 0}},
        {55, {65, 65, 65, 0}},
        {80, {90, 90, 90, 12}},
        {110, {120, 0, 120, 55}},
        {125, {135, 5, 135, 65}},
        {165, {0, 55, 175, 110}},  // exactly three widths: no gaps
        {200, {8, 71, 210, 134}},
        {220, {0, 55, 110, 165}},
        {300, {16, 87, 158, 229}},
    };
    for (const Row& row : rows) EXPECT_EQ(COperateView::ButtonPositions(row.cx, w), row.x) << row.cx;
}
