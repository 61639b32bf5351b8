/*
 * Checks how ParseServerOptions turns a command line into a ServerOptions, with no server started.
 * A table of command lines comes first, each parsed into a fresh ServerOptions, so no row can lean
 * on values left by the one before. Two longer parses follow, and their results are compared field
 * by field: one sets the limits, the other leaves them out and so shows the defaults.
 */
#include "tools/server/ServerOptions.h"

#include "tests/TestKey.h"

#include <gtest/gtest.h>

TEST(ServerOptions, CommandLineTable)
{
    struct Case {
        // Laid out like argv, program name first.
        std::vector<const char*> arguments;
        bool ok;
        // Compared only when ok is true; the 0 in a refused row is a filler, while the 0 in the
        // "--port 0" row is a real expectation.
        int port;
    };
    // Each refused row breaks one thing in an otherwise acceptable line, so a failure points at
    // one rule: 70000, for instance, is above 65535, the highest TCP port.
    const Case cases[] = {
        {{"zelk_server", "--key", kTestMessageKeyHex}, true, 21398},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--port", "0"}, true, 0},
        {{"zelk_server", "--port", "5000", "--key", kTestMessageKeyHex, "--log", "x.log"}, true, 5000},
        {{"zelk_server", "--port", "5000"}, false, 0},
        {{"zelk_server", "--key", "3c9e"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--port", "70000"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--port"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--colour", "red"}, false, 0},
        {{"zelk_server", "--test-hooks", "--key", kTestMessageKeyHex}, true, 21398},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--max-clients", "0"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--idle-timeout", ""}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--idle-timeout", "-5"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--game-plays", "0"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--bots", "4"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--relay-rate", "0"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--absent-wait", "0"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--table-lookers", "0"}, false, 0},
        {{"zelk_server", "--key", kTestMessageKeyHex, "--relay-rate", "2x"}, false, 0},
    };
    for (const Case& c : cases) {
        ServerOptions options;
        std::string error;
        const bool ok = ParseServerOptions(static_cast<int>(c.arguments.size()), c.arguments.data(), options, error);
        EXPECT_EQ(ok, c.ok) << c.arguments.size() << " " << error;
        if (ok) {
            EXPECT_EQ(options.port, c.port);
            // The key arrives as hex text, so this shows it was decoded, wherever --key stood in
            // the line.
            EXPECT_EQ(options.key.bytes[0], 0x3C);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    // Given no limits, so the checks below also read the defaults from it.
    ServerOptions version;
    std::string error;
    const char* arguments[] = {"zelk_server", "--key", kTestMessageKeyHex, "--version", "6.2"};
    ASSERT_TRUE(ParseServerOptions(5, arguments, version, error));
    EXPECT_EQ(version.versionMajor, 6);
    EXPECT_EQ(version.versionMinor, 2);

    ServerOptions limits;
    const char* limited[] = {"zelk_server", "--max-clients", "3", "--key", kTestMessageKeyHex, "--idle-timeout", "250",
                             "--test-hooks", "--game-plays", "12", "--relay-rate", "5000", "--absent-wait", "700",
                             "--max-lookers", "2", "--table-lookers", "1"};
    // The count is written by hand and must match the array: an option added to limited needs 18
    // raised too, or the parser never sees it.
    ASSERT_TRUE(ParseServerOptions(18, limited, limits, error)) << error;
    EXPECT_EQ(limits.maxLookers, 2);
    EXPECT_EQ(limits.tableLookers, 1);
    EXPECT_EQ(version.maxLookers, 0) << "half of the connections";
    EXPECT_EQ(version.tableLookers, 16);
    EXPECT_EQ(limits.absentWaitMs, 700);
    EXPECT_EQ(version.absentWaitMs, 10000);
    EXPECT_EQ(limits.relayRate, 5000);
    EXPECT_EQ(version.relayRate, 4 * 1024 * 1024);
    EXPECT_EQ(limits.gamePlays, 12);
    EXPECT_EQ(version.gamePlays, 0);
    EXPECT_EQ(limits.maxClients, 3);
    EXPECT_EQ(limits.idleTimeoutMs, 250);
    EXPECT_TRUE(limits.testHooks);
    EXPECT_FALSE(version.testHooks);
}
