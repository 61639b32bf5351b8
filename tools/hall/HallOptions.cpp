#include "tools/hall/HallOptions.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The whole text must be one number: an empty text leaves end at the start, and "12a" leaves end
// on the a, so both fail. Base 0 accepts 0x10 as 16 and reads a leading zero as octal, so 010 is
// 8. Both limits are inclusive.
bool ReadNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// Splits at the first two commas and leaves the rest to the name, which may hold commas or be
// empty: "7,2,A,B" gives user 7, chair 2, name "A,B". The player is assigned after both numbers
// have passed, so a failure leaves it as it was.
bool ReadPlayer(const std::string& text, HallPlayer& player)
{
    const size_t first = text.find(',');
    const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos) return false;
    long id = 0;
    long chair = 0;
    if (!ReadNumber(text.substr(0, first).c_str(), 1, 0x7fffffff, id)) return false;
    if (!ReadNumber(text.substr(first + 1, second - first - 1).c_str(), 0, 7, chair)) return false;
    player = {static_cast<int32_t>(id), static_cast<int32_t>(chair), text.substr(second + 1)};
    return true;
}

}  // namespace

bool ParseHallOptions(int argc, const char* const* argv, HallOptions& options, std::string& error)
{
    struct NumberOption {
        const char* name;
        long low;
        long high;
        int* target;
    };
    const NumberOption numbers[] = {
        {"--server-port", 0, 65535, &options.serverPort},  {"--game-id", -0x7fffffff, 0x7fffffff, &options.gameId},
        {"--room-id", -0x7fffffff, 0x7fffffff, &options.roomId}, {"--user", 1, 0x7fffffff, &options.userId},
        {"--table", -1, 0xffff, &options.tableNo},         {"--chair", -1, 7, &options.chairNo},
        {"--silver", -0x7fffffff, 0x7fffffff, &options.silver}, {"--score", -0x7fffffff, 0x7fffffff, &options.score},
        {"--portrait", 0, 0x7fffffff, &options.portraitId},  {"--fields", 1, 15, &options.fields},
        {"--sign-delay", 0, 600000, &options.signDelayMs},  {"--start-delay", 0, 600000, &options.startDelayMs},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--looker-on") {
            options.lookerOn = true;
            continue;
        }
        if (name == "--no-start-data") {
            options.sendStartData = false;
            continue;
        }
        if (name == "--natural-lengths") {
            options.naturalLengths = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + name;
            return false;
        }
        const char* value = argv[++i];
        bool known = false;
        for (const NumberOption& number : numbers) {
            if (name != number.name) continue;
            long read = 0;
            if (!ReadNumber(value, number.low, number.high, read)) {
                error = "bad value of " + name;
                return false;
            }
            *number.target = static_cast<int>(read);
            known = true;
        }
        if (known) continue;
        if (name == "--dir") {
            options.dir = value;
        } else if (name == "--client") {
            options.client = value;
        } else if (name == "--settings") {
            options.settings = value;
        } else if (name == "--log") {
            options.logPath = value;
        } else if (name == "--server-host") {
            options.serverHost = value;
        } else if (name == "--title") {
            options.title = value;
        } else if (name == "--name") {
            options.name = value;
        } else if (name == "--sign") {
            options.sign = value;
        } else if (name == "--room-options" || name == "--room-flags") {
            char* end = nullptr;
            const unsigned long bits = std::strtoul(value, &end, 0);
            if (end == value || *end != '\0') {
                error = "bad value of " + name;
                return false;
            }
            (name == "--room-options" ? options.roomOptions : options.roomFlags) = static_cast<uint32_t>(bits);
        } else if (name == "--player") {
            HallPlayer player;
            if (!ReadPlayer(value, player)) {
                error = "--player takes ID,CHAIR,NAME";
                return false;
            }
            options.players.push_back(player);
        } else if (name == "--launch-form") {
            const std::string form = value;
            if (form != "quoted" && form != "bare") {
                error = "--launch-form takes quoted or bare";
                return false;
            }
            options.quoted = form == "quoted";
        } else if (name == "--launch") {
            options.rawLaunch = true;
            options.launch = value;
        } else if (name == "--proxy") {
            const std::string proxy = value;
            const size_t colon = proxy.rfind(':');
            long port = 0;
            if (colon == std::string::npos || colon == 0 || !ReadNumber(proxy.c_str() + colon + 1, 1, 65535, port)) {
                error = "--proxy takes HOST:PORT";
                return false;
            }
            options.proxyHost = proxy.substr(0, colon);
            options.proxyPort = static_cast<int>(port);
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (options.dir.empty()) {
        error = "--dir is required";
        return false;
    }
    if (options.name.empty()) options.name = "玩家" + std::to_string(options.userId);
    if (options.logPath.empty()) options.logPath = options.dir + "\\hall.log";
    if (options.settings.empty() && !options.client.empty()) {
        const size_t slash = options.client.find_last_of("\\/");
        options.settings = (slash == std::string::npos ? std::string() : options.client.substr(0, slash + 1)) + "Zelk.ini";
    }
    return true;
}

std::string BuildLaunchString(const HallOptions& options, uintptr_t hallWnd)
{
    if (options.rawLaunch) return options.launch;
    // The position gives a field its meaning, so the order must not change. The handle and both
    // bit sets are printed as signed 32-bit decimals: room flags of 0x80000000 become -2147483648.
    const std::string fields[15] = {
        std::to_string(options.gameId),  options.serverHost,
        std::to_string(options.roomId),  std::to_string(static_cast<int32_t>(hallWnd)),
        "0",                             std::to_string(options.userId),
        std::to_string(options.tableNo), std::to_string(options.chairNo),
        options.lookerOn ? "1" : "0",    "0",
        options.title,                   std::to_string(options.serverPort),
        std::to_string(static_cast<int32_t>(options.roomOptions)),
        std::to_string(static_cast<int32_t>(options.roomFlags)),
        "0",
    };
    std::string text;
    for (int i = 0; i < options.fields; ++i) text += (i ? "|" : "") + fields[i];
    return options.quoted ? "\"" + text + "\"" : text;
}
