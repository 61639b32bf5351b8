/*
 * Tests the hall tool's command line from both ends: which argument lists ParseHallOptions
 * accepts, and whether the client can read the string made from them. In the launch tests data
 * runs from arguments to HallOptions, through BuildLaunchString to text, and back through
 * ParseLaunchFields into LaunchContext and RoomInfo. A change of field order or number format on
 * one side alone therefore breaks a comparison. The last test stays at the parser and covers
 * derived defaults and refused input.
 */
#include "tools/hall/HallOptions.h"

#include "framework/LaunchContext.h"
#include "rules/protocol/HallRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a program name in front, because ParseHallOptions takes argc and argv in the shape main
// gets them; an empty list thus arrives with a count of 1. The vector is a copy, so the insertion
// leaves the caller's list alone.
bool Parse(std::vector<const char*> arguments, HallOptions& options, std::string& error)
{
    arguments.insert(arguments.begin(), "zelk_hall");
    return ParseHallOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

}  // namespace

// What the hall writes, the client's own parser reads back field for field, in both forms.
TEST(HallLaunchString, ClientReadsBackWhatTheHallWrites)
{
    for (const char* form : {"quoted", "bare"}) {
        HallOptions options;
        std::string error;
        ASSERT_TRUE(Parse({"--dir", "x", "--launch-form", form, "--game-id", "7", "--server-host", "10.0.0.2",
                           "--room-id", "12", "--user", "4242", "--table", "5", "--chair", "2", "--looker-on",
                           "--title", "包王", "--server-port", "30001", "--room-options", "0x4000", "--room-flags",
                           "0x80000042"},
                          options, error))
            << error;
        const std::string launch = BuildLaunchString(options, 0x1234);
        EXPECT_EQ(launch.front() == '"', std::string(form) == "quoted") << launch;
        LaunchContext context;
        RoomInfo room = {};
        ASSERT_TRUE(ParseLaunchFields(launch.c_str(), 21398, context, room)) << launch;
        EXPECT_EQ(context.gameId, 7);
        EXPECT_STREQ(context.serverHost, "10.0.0.2");
        EXPECT_EQ(context.roomId, 12);
        // The handle only travels as a number and is compared as one, so no window has to exist
        // behind 0x1234.
        EXPECT_EQ(context.hallWnd, reinterpret_cast<HWND>(0x1234));
        EXPECT_EQ(context.userId, 4242);
        EXPECT_EQ(context.tableNo, 5);
        EXPECT_EQ(context.chairNo, 2);
        EXPECT_EQ(context.isLookerOn, 1);
        EXPECT_EQ(context.isRelaunched, 0);
        EXPECT_STREQ(context.gameTitle, "包王");
        EXPECT_EQ(context.serverPort, 30001);
        EXPECT_EQ(room.roomOptions, 0x4000u);
        // This value has its top bit set, so it comes back whole only if the field is read as an
        // unsigned 32-bit number.
        EXPECT_EQ(room.roomFlags, 0x80000042u);
    }
}

TEST(HallLaunchString, CutAndRawForms)
{
    HallOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--dir", "x", "--fields", "9", "--server-port", "999"}, options, error)) << error;
    const std::string nine = BuildLaunchString(options, 5);
    // Separators stand only between fields, so nine fields give eight of them.
    EXPECT_EQ(std::count(nine.begin(), nine.end(), '|'), 8) << nine;
    LaunchContext context;
    RoomInfo room = {};
    ASSERT_TRUE(ParseLaunchFields(nine.c_str(), 21398, context, room));
    EXPECT_EQ(context.serverPort, 21398);  // the port field was cut off

    HallOptions raw;
    ASSERT_TRUE(Parse({"--dir", "x", "--launch", "1|2|3"}, raw, error)) << error;
    // A raw launch text replaces the built one completely: the window handle 5 passed here leaves
    // no trace in it.
    EXPECT_EQ(BuildLaunchString(raw, 5), "1|2|3");
}

TEST(HallOptions, DefaultsAndErrorsTable)
{
    HallOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--dir", "D:\\t", "--client", "C:\\bin\\client.exe", "--user", "9", "--player", "10,2,甲乙"},
                      options, error))
        << error;
    // The settings path is derived from the client's folder, and the log path below from the --dir
    // folder.
    EXPECT_EQ(options.settings, "C:\\bin\\Zelk.ini");  // the client's own settings
    EXPECT_EQ(options.logPath, "D:\\t\\hall.log");
    EXPECT_EQ(options.name, "玩家9");
    ASSERT_EQ(options.players.size(), 1u);
    EXPECT_EQ(options.players[0].userId, 10);
    EXPECT_EQ(options.players[0].chairNo, 2);
    EXPECT_EQ(options.players[0].name, "甲乙");

    const std::vector<std::vector<const char*>> bad = {
        {},                                          // no folder
        {"--dir", "x", "--chair", "8"},              // no such chair
        {"--dir", "x", "--server-port", "70000"},
        {"--dir", "x", "--user", "abc"},
        {"--dir", "x", "--player", "10,2"},          // no name
        {"--dir", "x", "--launch-form", "round"},
        {"--dir", "x", "--proxy", "host"},           // no port
        {"--dir", "x", "--fields", "16"},
        {"--dir", "x", "--colour", "red"},
        {"--dir"},
    };
    for (const auto& arguments : bad) {
        HallOptions rejected;
        // The empty row has no last argument, and back() on an empty vector is undefined, hence
        // the separate label.
        EXPECT_FALSE(Parse(arguments, rejected, error)) << (arguments.empty() ? "(none)" : arguments.back());
        EXPECT_FALSE(error.empty());
    }
}
