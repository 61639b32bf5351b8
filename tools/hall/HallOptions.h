#pragma once
// The test hall's command line. The hall keeps its files in --dir (never in the source tree),
// starts --client with the launch string built from the options and records what the client
// sends in --log.
//   --dir FOLDER          the hall's own folder: RariVero.ini, Share\... (required)
//   --client PATH         the client program; without it the hall only waits for a client
//   --settings PATH       the settings holding [KEYS] HallKey (default: the client's Zelk.ini)
//   --log FILE            one line per event (default: FOLDER\hall.log)
//   --server-host HOST    default 127.0.0.1          --server-port N   default 0 (the client's)
//   --game-id N --room-id N --user N --table N --chair N --looker-on --title TEXT
//   --name TEXT --silver N --score N --portrait N --room-options N --room-flags N
//   --player ID,CHAIR,NAME another player in the start data (repeatable)
//   --launch-form quoted|bare   --fields N (only the first N fields)   --launch TEXT (as given)
//   --proxy HOST:PORT     the hall's settings name a SOCKS5 proxy
//   --sign TEXT           the sign the hall answers with    --sign-delay MS   answer signs late
//   --start-delay MS      send the start data late           --no-start-data   never send it
//   --natural-lengths     enciphered records travel with their own length (the cipher text cut
//                         there), not padded to whole blocks
// Commands on standard input, one a line (see CTestHall::RunCommand).
#include <cstdint>
#include <string>
#include <vector>

struct HallPlayer {
    int32_t userId = 0;
    int32_t chairNo = 0;
    std::string name;
};

struct HallOptions {
    std::string dir;
    std::string client;
    std::string settings;
    std::string logPath;
    std::string serverHost = "127.0.0.1";
    int serverPort = 0;
    int gameId = 1;
    int roomId = 1;
    int userId = 1001;
    int tableNo = 0;
    int chairNo = 0;
    bool lookerOn = false;
    std::string title = "Zelk";
    std::string name;            // default: "玩家<user id>"
    int silver = 10000;
    int score = 0;
    int portraitId = 1;
    uint32_t roomOptions = 0;
    uint32_t roomFlags = 0;
    std::vector<HallPlayer> players;
    bool quoted = true;
    int fields = 15;
    bool rawLaunch = false;
    std::string launch;
    std::string proxyHost;
    int proxyPort = 0;
    std::string sign = "testsign";
    int signDelayMs = 0;
    int startDelayMs = 0;
    bool sendStartData = true;
    bool naturalLengths = false;
};

bool ParseHallOptions(int argc, const char* const* argv, HallOptions& options, std::string& error);

// The launch string the hall passes as the client's whole command line.
std::string BuildLaunchString(const HallOptions& options, uintptr_t hallWnd);
