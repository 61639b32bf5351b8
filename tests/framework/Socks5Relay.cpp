#include "Socks5Relay.h"

#include <cstdint>

namespace {

bool ReceiveExact(SOCKET s, void* bytes, int size)
{
    char* p = static_cast<char*>(bytes);
    while (size > 0) {
        const int got = recv(s, p, size, 0);
        if (got <= 0) return false;
        p += got;
        size -= got;
    }
    return true;
}

bool SendAll(SOCKET s, const void* bytes, int size)
{
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const int sent = send(s, p, size, 0);
        if (sent <= 0) return false;
        p += sent;
        size -= sent;
    }
    return true;
}

}  // namespace

CSocks5Relay::CSocks5Relay()
{
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listen, 1) != 0) return;
    int size = sizeof address;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    m_thread = CreateThread(nullptr, 0, Thread, this, 0, nullptr);
}

CSocks5Relay::~CSocks5Relay()
{
    closesocket(m_listen);
    if (m_thread) {
        WaitForSingleObject(m_thread, 5000);
        CloseHandle(m_thread);
    }
}

DWORD WINAPI CSocks5Relay::Thread(void* parameter)
{
    static_cast<CSocks5Relay*>(parameter)->Serve();
    return 0;
}

void CSocks5Relay::Serve()
{
    const SOCKET client = accept(m_listen, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    SOCKET target = INVALID_SOCKET;
    uint8_t head[2];
    uint8_t methods[255];
    uint8_t request[4];
    const uint8_t noLogin[] = {5, 0};
    if (ReceiveExact(client, head, 2) && head[0] == 5 && ReceiveExact(client, methods, head[1]) &&
        SendAll(client, noLogin, 2) && ReceiveExact(client, request, 4) && request[1] == 1) {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // every target is this machine
        bool ok = true;
        if (request[3] == 1) {
            uint8_t ip[4];
            ok = ReceiveExact(client, ip, 4);
        } else if (request[3] == 3) {
            uint8_t length = 0;
            char name[256];
            ok = ReceiveExact(client, &length, 1) && ReceiveExact(client, name, length);
        } else {
            ok = false;
        }
        u_short port = 0;
        ok = ok && ReceiveExact(client, &port, 2);
        address.sin_port = port;
        m_targetPort = ntohs(port);
        target = ok ? socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET;
        const bool connected =
            target != INVALID_SOCKET && connect(target, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const uint8_t reply[] = {5, static_cast<uint8_t>(connected ? 0 : 5), 0, 1, 127, 0, 0, 1, 0, 0};
        if (SendAll(client, reply, sizeof reply) && connected) {
            for (;;) {
                fd_set readable;
                FD_ZERO(&readable);
                FD_SET(client, &readable);
                FD_SET(target, &readable);
                if (select(0, &readable, nullptr, nullptr, nullptr) <= 0) break;
                char buffer[4096];
                const SOCKET from = FD_ISSET(client, &readable) ? client : target;
                const int got = recv(from, buffer, sizeof buffer, 0);
                if (got <= 0 || !SendAll(from == client ? target : client, buffer, got)) break;
            }
        }
    }
    if (target != INVALID_SOCKET) closesocket(target);
    closesocket(client);
}
