#include "net/PvkAddress.h"

#include <mswsock.h>

#include <cstdio>
#include <cstring>

#include "net/PvkVersion.h"

BOOL PvkResolveAddress(const char* host, int port, sockaddr_in* address)
{
    std::memset(address, 0, sizeof(*address));
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<u_short>(port));
    if (!host || !*host) {
        address->sin_addr.s_addr = htonl(INADDR_ANY);
        return TRUE;
    }
    const unsigned long dotted = inet_addr(host);
    if (dotted != INADDR_NONE) {
        address->sin_addr.s_addr = dotted;
        return TRUE;
    }
    const hostent* entry = gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0]) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    std::memcpy(&address->sin_addr, entry->h_addr_list[0], sizeof(address->sin_addr));
    return TRUE;
}

int PvkQueryConnectTime(SOCKET handle)
{
    if (handle == INVALID_SOCKET || handle == 0) return -1;
    DWORD bits = 0;
    if (!PvkGetWindowsVersion(&bits) || bits < 16) return 1;
    int seconds = -1;
    int size = sizeof(seconds);
    if (getsockopt(handle, SOL_SOCKET, SO_CONNECT_TIME, reinterpret_cast<char*>(&seconds), &size) != 0) return -1;
    return seconds;
}

BOOL PvkIsConnected(SOCKET handle)
{
    return PvkQueryConnectTime(handle) != -1;
}

std::string PvkMakePeerKey(const char* host, int port)
{
    char key[48];
    std::snprintf(key, sizeof(key), "%.31s:%d", host ? host : "", port);
    return key;
}
