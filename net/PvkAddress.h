#pragma once
// Addresses and connection state of TCP sockets.
#include <winsock2.h>

#include <string>

// An empty or absent host gives 0.0.0.0, a dotted address is taken as it is, any other name is
// looked up (first address). The port is stored in network order. On a failed lookup the
// socket error becomes WSAEINVAL and 0 is returned.
BOOL PvkResolveAddress(const char* host, int port, sockaddr_in* address);
// Seconds the socket has been connected, or -1: for no handle, for an unconnected socket and
// when the time cannot be read; 1 on the Windows 9x family (which cannot tell).
int PvkQueryConnectTime(SOCKET handle);
BOOL PvkIsConnected(SOCKET handle);
// Key of a peer: "host:port", an absent host counting as empty.
std::string PvkMakePeerKey(const char* host, int port);
