#include "TestGameApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The user answers the question with the given button; the hall is only counted, never started.
class CAnsweringApp : public CTestGameApp {
public:
    explicit CAnsweringApp(bool yes) : m_yes(yes) {}
    bool AskStartHall() override
    {
        ++m_questions;
        return m_yes;
    }
    void StartHall() override { ++m_hallStarts; }
    bool m_yes;
    int m_hallStarts = 0;
};

}  // namespace

TEST(GameAppLaunch, WithoutALaunchStringTheHallIsOffered)
{
    for (const bool yes : {false, true}) {
        CAnsweringApp app(yes);
        const int before = app.m_questions;
        EXPECT_FALSE(app.ParseLaunchText("\"C:\\games\\Zelk.exe\""));
        EXPECT_EQ(app.m_questions, before + 1);
        EXPECT_EQ(app.m_hallStarts, yes ? 1 : 0);  // false either way; only Yes starts the hall
    }
}

TEST(GameAppLaunch, AccessorsReadTheLaunchValues)
{
    CTestGameApp app;
    // The numbers checked from this text differ from each other, so swapped fields would show. The
    // port is the exception: 21398 does not occur in the text.
    ASSERT_TRUE(app.ParseLaunchText("\"9|srv|3|0|0|77|6|2|1|0|标题|0|4|192|0\""));
    EXPECT_EQ(app.GetGameId(), 9);
    EXPECT_STREQ(app.GetServerHost(), "srv");
    EXPECT_EQ(app.GetRoomId(), 3);
    EXPECT_EQ(app.GetUserId(), 77);
    EXPECT_EQ(app.GetTableNo(), 6);
    EXPECT_EQ(app.GetChairNo(), 2);
    EXPECT_TRUE(app.IsLookerOn());
    EXPECT_STREQ(app.GetGameTitle(), "标题");
    EXPECT_EQ(app.GetServerPort(), 21398);
    EXPECT_EQ(app.GetRoomOptions(), 4u);
    EXPECT_EQ(app.GetRoomFlags(), 192u);
    EXPECT_EQ(app.m_questions, 0);
}

// What the framework's application answers for the game's objects before a game supplies them.
TEST(GameAppLaunch, TheBaseHasNoGameObjects)
{
    CGameApp app("Zelk", 21398, 5, 1);
    EXPECT_EQ(app.GetNotifyHandler(), nullptr);
    EXPECT_EQ(app.GetConnection(), nullptr);
    EXPECT_EQ(app.GetGameInfoRecord(), nullptr);
    EXPECT_EQ(app.GetExtension(), nullptr);
    EXPECT_EQ(app.GetEnterOption(), 0);
    EXPECT_EQ(app.GetMaxPlayers(), 8);
    EXPECT_FALSE(app.IsGamePlaying());  // no main frame, so no table pane
    const std::string advert(app.GetAdvertText(), CGameApp::ADVERT_TEXT_SIZE);
    EXPECT_EQ(advert, std::string(CGameApp::ADVERT_TEXT_SIZE, '\0'));
}
