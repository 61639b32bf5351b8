/*
 * Turns the command line into a ServerOptions in one pass from left to right, stopping at the
 * first bad argument with a message in error. An option that is not given keeps the default from
 * the struct, and one given twice takes the later value. After a false return, options may already
 * hold the values read before the failure.
 */
#include "tools/server/ServerOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool ParseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error)
{
    bool haveKey = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--test-hooks") {
            options.testHooks = true;
            continue;
        }
        // Every option from here on takes a value, so even an unknown name in last place is
        // reported as lacking one.
        if (i + 1 >= argc) {
            error = "missing value after " + name;
            return false;
        }
        const char* value = argv[++i];
        if (name == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value, &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) {
                error = "bad port";
                return false;
            }
            options.port = static_cast<int>(port);
        } else if (name == "--key") {
            // The length is checked first, so a key of 31 or 33 characters is refused before any
            // digit is parsed.
            if (std::strlen(value) != 2 * GAME_KEY_SIZE || !ParseHexKey(value, options.key.bytes, GAME_KEY_SIZE)) {
                error = "the key must be 32 hex digits";
                return false;
            }
            haveKey = true;
        } else if (name == "--log") {
            options.logPath = value;
        } else if (name == "--version") {
            if (std::sscanf(value, "%d.%d", &options.versionMajor, &options.versionMinor) != 2) {
                error = "the version must read M.m";
                return false;
            }
        } else if (name == "--seed" || name == "--bots" || name == "--bot-delay" || name == "--max-clients" ||
                   name == "--idle-timeout" || name == "--game-plays") {
            char* end = nullptr;
            const unsigned long number = std::strtoul(value, &end, 10);
            // strtoul accepts a minus sign and wraps the number, and reads an empty string as 0,
            // so both are refused by hand. The upper bound keeps the casts to int in range;
            // 99999999999 saturates and fails it too. Zero stays valid for --seed, --bots and
            // --bot-delay.
            if (*end != '\0' || *value == '-' || *value == '\0' || (name == "--bots" && number > 3) ||
                ((name == "--max-clients" || name == "--idle-timeout" || name == "--game-plays") && number == 0) ||
                number > 0x7fffffffUL) {
                error = "bad value of " + name;
                return false;
            }
            if (name == "--seed") {
                options.seeded = true;
                options.seed = static_cast<uint32_t>(number);
            } else if (name == "--bots") {
                options.bots = static_cast<int>(number);
            } else if (name == "--max-clients") {
                options.maxClients = static_cast<int>(number);
            } else if (name == "--idle-timeout") {
                options.idleTimeoutMs = static_cast<int>(number);
            } else if (name == "--game-plays") {
                options.gamePlays = static_cast<int>(number);
            } else {
                // Only --bot-delay is left here.
                options.botDelayMs = static_cast<int>(number);
            }
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (!haveKey) error = "--key is required";
    return haveKey;
}
