// The test hall: a Windows program that stands in for the platform's hall. It writes the hall's
// files into its folder, starts the client with a launch string naming its window, answers the
// client and records every message and report in its log. It ends when the client ends, or on
// "quit", or when its standard input (a pipe from a test) closes.
#include "tools/hall/TestHall.h"

#include <cstdio>

int main(int argc, char** argv)
{
    HallOptions options;
    std::string error;
    if (!ParseHallOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zelk_hall: %s\n", error.c_str());
        return 2;
    }
    CEventLog log;
    if (!log.Open(options.logPath, true)) {
        std::fprintf(stderr, "zelk_hall: cannot write %s\n", options.logPath.c_str());
        return 2;
    }
    CTestHall hall(options, log);
    if (!hall.Create(error)) {
        log.Write("hall-failed %s", error.c_str());
        std::fprintf(stderr, "zelk_hall: %s\n", error.c_str());
        return 2;
    }
    if (!options.client.empty() && !hall.StartClient()) return 1;
    return hall.Run();
}
