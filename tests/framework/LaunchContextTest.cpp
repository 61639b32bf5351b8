#include "framework/LaunchContext.h"

#include "framework/RecordFields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Taken when the port piece is absent or 0.
constexpr int kDefaultPort = 21398;

// Holds the result together with both outputs, so a test can also look at the fields after a
// refused string.
struct Parsed {
    bool ok;
    LaunchContext launch;
    RoomInfo room;
};

Parsed Parse(const std::string& line)
{
    // Both records start from their own defaults, such as a table number of -1, which the failure
    // rows rely on.
    Parsed parsed{false, {}, {}};
    parsed.ok = ParseLaunchFields(line.c_str(), kDefaultPort, parsed.launch, parsed.room);
    return parsed;
}

}  // namespace

TEST(LaunchContext, FullStringFillsEveryField)
{
    // Nearly every piece has a different value, so two swapped fields would show. The window
    // handle is written in decimal: 4660 is 0x1234.
    const Parsed p = Parse("\"7|game.example|12|4660|99|100234|5|2|1|1|包王游戏|30000|4|66|77\"");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.launch.gameId, 7);
    EXPECT_STREQ(p.launch.serverHost, "game.example");
    EXPECT_EQ(p.launch.roomId, 12);
    EXPECT_EQ(p.launch.hallWnd, reinterpret_cast<HWND>(4660));
    EXPECT_EQ(p.launch.hallParam, 99);
    EXPECT_EQ(p.launch.userId, 100234);
    EXPECT_EQ(p.launch.tableNo, 5);
    EXPECT_EQ(p.launch.chairNo, 2);
    EXPECT_EQ(p.launch.isLookerOn, 1);
    EXPECT_EQ(p.launch.isRelaunched, 1);
    EXPECT_STREQ(p.launch.gameTitle, "包王游戏");
    EXPECT_EQ(p.launch.serverPort, 30000);
    EXPECT_EQ(p.room.roomOptions, 4u);
    EXPECT_EQ(p.room.roomFlags, 66u);
    EXPECT_EQ(p.room.roomExtraValue, 77);
}

TEST(LaunchContext, PieceCountsAndDefaults)
{
    struct Case {
        const char* line;
        bool ok;
        int port;
        int relaunched;
        const char* title;
        int userId;
    };
    const Case cases[] = {
        // A program started without arguments sees only its own quoted path.
        {"\"C:\\Program Files\\Zelk\\Zelk.exe\"", false, 0, 0, "", 0},
        {"\"1|h|2|3|4|5|6|7\"", false, 0, 0, "", 0},
        {"", false, 0, 0, "", 0},
        {"\"", false, 0, 0, "", 0},
        // Exactly nine pieces: the optional fields keep their defaults.
        {"\"1|h|2|3|4|5|6|7|0\"", true, kDefaultPort, 0, "", 5},
        {"\"1|h|2|3|4|5|6|7|0|0|T|0\"", true, kDefaultPort, 0, "T", 5},
        {"\"1|h|2|3|4|5|6|7|0|0|T|4000\"", true, 4000, 0, "T", 5},
        // Not quoted: split as it is.
        {"1|h|2|3|4|5|6|7|0|1", true, kDefaultPort, 1, "", 5},
        // Text that is not a number reads as 0; leading digits count.
        {"\"1|h|2|3|4|12ab|6|7|0|x|T|77z\"", true, 77, 0, "T", 12},
    };
    for (const Case& c : cases) {
        // The rows share one loop, so the trace tells which string failed; a failed ASSERT ends
        // the whole test and leaves later rows unrun.
        SCOPED_TRACE(c.line);
        const Parsed p = Parse(c.line);
        ASSERT_EQ(p.ok, c.ok);
        if (!p.ok) {
            // Nothing is written on failure: the values from before parsing stay.
            EXPECT_EQ(p.launch.tableNo, -1);
            EXPECT_EQ(p.launch.chairNo, -1);
            EXPECT_EQ(p.launch.serverPort, 0);
            continue;
        }
        EXPECT_EQ(p.launch.serverPort, c.port);
        EXPECT_EQ(p.launch.isRelaunched, c.relaunched);
        EXPECT_STREQ(p.launch.gameTitle, c.title);
        EXPECT_EQ(p.launch.userId, c.userId);
    }
}

TEST(LaunchContext, MoreThanThirtyPiecesReadsTheFirstFifteen)
{
    // The line starts with 15 pieces and the loop adds 25, making 40. The surplus must neither
    // cause a refusal nor shift the fields before it.
    std::string line = "\"1|h|2|3|4|5|6|7|0|1|T|8|9|10|11";
    for (int i = 15; i < 40; ++i) {
        line += '|';
        line += std::to_string(i);
    }
    line += "\"";
    const Parsed p = Parse(line);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.launch.serverPort, 8);
    EXPECT_EQ(p.room.roomOptions, 9u);
    EXPECT_EQ(p.room.roomFlags, 10u);
    EXPECT_EQ(p.room.roomExtraValue, 11);
}

TEST(LaunchContext, LongTextsAreCutToTheirFields)
{
    // The host keeps 31 of its 40 characters. It is plain ASCII, so its cut needs no care for
    // character borders, unlike the title's.
    const std::string host(40, 'h');
    std::string title;
    for (int i = 0; i < 70; ++i) title += "包";  // 140 bytes of GBK
    const Parsed p = Parse("\"1|" + host + "|2|3|4|5|6|7|0|0|" + title + "\"");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(std::string(p.launch.serverHost), std::string(31, 'h'));
    // 127 bytes would split a character: 63 whole characters remain.
    EXPECT_EQ(std::string(p.launch.gameTitle).size(), 126u);
}

TEST(LaunchContext, RelaunchStringPlaysAndMarksTheRestart)
{
    // A watcher's string with port 0, which parsing already turns into the default; that is why
    // 21398 appears in the formatted text.
    const Parsed watching = Parse("\"7|10.1.2.3|12|4660|99|100234|5|2|1|0|包王|0|4|66|77\"");
    ASSERT_TRUE(watching.ok);
    RoomInfo room = watching.room;
    room.roomFlags = 200;  // the start data replace the launch string's room words
    const CString text = FormatRelaunchString(watching.launch, room);
    // Against the first string, the looker piece goes from 1 to 0, the relaunch piece from 0 to 1,
    // and the flags from 66 to 200, taken from the room argument. The other pieces pass through.
    EXPECT_STREQ(text, "\"7|10.1.2.3|12|4660|99|100234|5|2|0|1|包王|21398|4|200|77\"");

    // The formatted text must be readable as a launch string without any change.
    const Parsed again = Parse(text.GetString());
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.launch.isLookerOn, 0);
    EXPECT_EQ(again.launch.isRelaunched, 1);
    EXPECT_EQ(again.room.roomFlags, 200u);
}
