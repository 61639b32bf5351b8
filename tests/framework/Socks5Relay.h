#pragma once
// A minimal SOCKS5 proxy on 127.0.0.1 for one connection: no login, CONNECT only, then it
// relays bytes both ways until either side closes.
#include <winsock2.h>

class CSocks5Relay {
public:
    CSocks5Relay();
    ~CSocks5Relay();
    CSocks5Relay(const CSocks5Relay&) = delete;
    CSocks5Relay& operator=(const CSocks5Relay&) = delete;

    int GetPort() const { return m_port; }
    // The target the client asked for, once it has asked.
    int GetTargetPort() const { return m_targetPort; }

private:
    static DWORD WINAPI Thread(void* parameter);
    void Serve();

    SOCKET m_listen = INVALID_SOCKET;
    int m_port = 0;
    volatile int m_targetPort = 0;
    HANDLE m_thread = nullptr;
};
