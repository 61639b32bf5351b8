#pragma once
// The test game server's command line:
//   --port N       TCP port on 127.0.0.1 (default 21398; 0 lets the system choose)
//   --key HEX      the 16-byte message key as 32 hex digits (required)
//   --log FILE     one line per message received and sent
//   --version M.m  the version the version check requires (default 5.1)
//   --seed N       the deals of every table from seed N (default: from the clock)
//   --bots N       N chairs of each table a player opens are bot players
//   --bot-delay MS how long a bot waits before it plays (default 300)
//   --absent-wait MS how long the other clients have to play an offline player's turn before
//                  the table plays it itself (default 10000, above the clients' own delays)
//   --max-clients N  connections served at once (default 64); one more is told so and closed
//   --max-lookers N  lookers-on at once in all (default half of --max-clients), so that players
//                  always find room; one more is told so and closed
//   --table-lookers N  lookers-on at once at one table (default 16)
//   --idle-timeout MS  a connection not at a table is closed after MS without a message
//                  (default 60000)
//   --relay-rate B what one client's chats and calls may make the server send to its table, in
//                  bytes per second (default 4194304); beyond it its next relay waits
//   --test-hooks   answers the test-only requests (scripted replies, kept bodies, bots)
//   --game-plays N with --test-hooks only: a game ends after N plays (throws, passes,
//                  give-ups), settled as it stands, so that a game of the clients' automatic
//                  play takes seconds
#include <cstdint>
#include <string>

#include "net/PvkHexKey.h"

constexpr int SERVER_DEFAULT_PORT = 21398;

struct ServerOptions {
    int port = SERVER_DEFAULT_PORT;
    GameKey key;
    std::string logPath;
    int versionMajor = 5;
    int versionMinor = 1;
    bool seeded = false;
    uint32_t seed = 0;
    int bots = 0;
    int botDelayMs = 300;
    int absentWaitMs = 10000;
    int maxClients = 64;
    int maxLookers = 0;  // 0: half of maxClients
    int tableLookers = 16;
    int idleTimeoutMs = 60000;
    int relayRate = 4 * 1024 * 1024;
    bool testHooks = false;
    int gamePlays = 0;  // 0: a game ends when it is decided
};

bool ParseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error);
