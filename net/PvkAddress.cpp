/*
 * Fills socket addresses, tells whether a TCP socket is connected by asking for its connect time,
 * and builds text keys for peers.
 */
#include "net/PvkAddress.h"

#include <mswsock.h>

#include <cstdio>
#include <cstring>

#include "net/PvkVersion.h"
#include "platform/mfc/CAsyncSocket.h"

BOOL PvkResolveAddress(const char* host, int port, sockaddr_in* address)
{
    std::memset(address, 0, sizeof(*address));
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<u_short>(port));
    if (!host || !*host) {
        address->sin_addr.s_addr = htonl(INADDR_ANY);
        return TRUE;
    }
    if (AfxResolveIPv4(host, address->sin_addr)) return TRUE;
    WSASetLastError(WSAEINVAL);
    return FALSE;
}

int PvkQueryConnectTime(SOCKET handle)
{
    if (handle == INVALID_SOCKET || handle == 0) return -1;
    DWORD bits = 0;
    // An unreadable version also gives 1, so PvkIsConnected then reports a connection.
    if (!PvkGetWindowsVersion(&bits) || bits < 16) return 1;
    // Winsock reports an unconnected socket as 0xFFFFFFFF, which reads as -1 here.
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
    // At most 31 host characters, a colon, 11 for the port and the terminator: 44 bytes.
    std::snprintf(key, sizeof(key), "%.31s:%d", host ? host : "", port);
    return key;
}
