#include "TestGameApp.h"

#include <gtest/gtest.h>

TEST(GameAppLaunch, WithoutALaunchStringTheHallIsOffered)
{
    CTestGameApp app;
    const int before = app.m_questions;
    EXPECT_FALSE(app.ParseLaunchText("\"C:\\games\\Zelk.exe\""));
    EXPECT_EQ(app.m_questions, before + 1);
}

TEST(GameAppLaunch, AccessorsReadTheLaunchValues)
{
    CTestGameApp app;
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
