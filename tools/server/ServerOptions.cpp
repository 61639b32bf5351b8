/*
 * Turns the command line into a ServerOptions in one left-to-right pass that stops at the first
 * argument it rejects and describes it in error. Whole-number options listed in kNumberOptions
 * share one branch, which checks the range and stores through a member pointer; the others are
 * matched by name. Values stored before a failure stay in options, so the result is complete only
 * when the parse returns true. A repeated option overwrites its earlier value.
 */
#include "tools/server/ServerOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The options that take a whole number, with the range each accepts.
struct NumberOption {
    const char* name;
    int ServerOptions::*field;
    unsigned long least;
    unsigned long most;
};

// The largest value a 32-bit int holds, so the cast to int when a number is stored loses nothing.
constexpr unsigned long kMost = 0x7fffffffUL;
constexpr NumberOption kNumberOptions[] = {
    {"--bots", &ServerOptions::bots, 0, 3},
    {"--bot-delay", &ServerOptions::botDelayMs, 0, kMost},
    {"--absent-wait", &ServerOptions::absentWaitMs, 1, kMost},
    {"--max-clients", &ServerOptions::maxClients, 1, kMost},
    {"--max-lookers", &ServerOptions::maxLookers, 1, kMost},
    {"--table-lookers", &ServerOptions::tableLookers, 1, kMost},
    {"--idle-timeout", &ServerOptions::idleTimeoutMs, 1, kMost},
    {"--game-plays", &ServerOptions::gamePlays, 1, kMost},
    {"--relay-rate", &ServerOptions::relayRate, 1, kMost},
};

// Returns null for --seed too, which shares the number branch but has no row and is bounded by
// kMost alone.
const NumberOption* NumberOptionOf(const std::string& name)
{
    for (const NumberOption& option : kNumberOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

}  // namespace

bool ParseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error)
{
    bool haveKey = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--test-hooks") {
            options.testHooks = true;
            continue;
        }
        // Only --test-hooks stands without a value, so an unknown name at the end of the line is
        // reported as a missing value.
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
        } else if (name == "--seed" || NumberOptionOf(name)) {
            char* end = nullptr;
            const unsigned long number = std::strtoul(value, &end, 10);
            const NumberOption* option = NumberOptionOf(name);
            // strtoul negates a number with a minus sign instead of failing, and returns ULONG_MAX
            // on overflow, hence the sign check and the kMost bound. For --bots, 4 passes kMost
            // but fails its row's range of 0 to 3.
            if (*end != '\0' || *value == '-' || *value == '\0' || number > kMost ||
                (option && (number < option->least || number > option->most))) {
                error = "bad value of " + name;
                return false;
            }
            if (option) {
                options.*option->field = static_cast<int>(number);
            } else {
                options.seeded = true;
                options.seed = static_cast<uint32_t>(number);
            }
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (!haveKey) error = "--key is required";
    return haveKey;
}
