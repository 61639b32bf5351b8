// The test game server: a console program listening on 127.0.0.1. It prints "port N" once it
// listens; when its standard input is a pipe, it ends as soon as that pipe closes, so a test
// that started it never leaves it behind.
#include "tools/server/TestGameServer.h"

#include <cstdio>
#include <string>

namespace {

DWORD WINAPI WatchInput(void* server)
{
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    static_cast<CTestGameServer*>(server)->Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    ServerOptions options;
    std::string error;
    if (!ParseServerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zelk_server: %s\nusage: zelk_server --key HEX [--port N] [--log FILE] [--version M.m] [--seed N] [--bots N] [--bot-delay MS]\n"
                     "       [--absent-wait MS] [--max-clients N] [--max-lookers N] [--table-lookers N]\n"
                     "       [--idle-timeout MS] [--relay-rate B] [--test-hooks] [--game-plays N]\n",
                     error.c_str());
        return 2;
    }
    WSADATA winsock;
    if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0) return 1;
    CTestGameServer server(options);
    if (!server.Listen()) {
        std::fprintf(stderr, "zelk_server: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    std::printf("port %d\n", server.GetPort());
    std::fflush(stdout);
    if (GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_PIPE) {
        if (HANDLE watcher = CreateThread(nullptr, 0, WatchInput, &server, 0, nullptr)) CloseHandle(watcher);
    }
    server.Run();
    WSACleanup();
    return 0;
}
