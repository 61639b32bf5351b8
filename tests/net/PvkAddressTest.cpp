/*
 * Checks how host texts become socket addresses and peer keys, and how a connected socket is told
 * from others. The first test needs no connection; the second connects to a ScriptedPeer on the
 * loopback address.
 */
#include "net/PvkAddress.h"

#include <gtest/gtest.h>

#include "SocketTestSupport.h"

TEST(PvkAddress, ResolveTakesEmptyAndDottedHostsAsTheyAreAndRefusesUnknownNames)
{
    sockaddr_in address;
    // A null host, like an empty one below, gives the any-address; port and address are stored in
    // network byte order.
    ASSERT_TRUE(PvkResolveAddress(nullptr, 8080, &address));
    EXPECT_EQ(address.sin_family, AF_INET);
    EXPECT_EQ(address.sin_addr.s_addr, htonl(INADDR_ANY));
    EXPECT_EQ(address.sin_port, htons(8080));
    ASSERT_TRUE(PvkResolveAddress("", 1, &address));
    EXPECT_EQ(address.sin_addr.s_addr, htonl(INADDR_ANY));
    ASSERT_TRUE(PvkResolveAddress("127.0.0.1", 4000, &address));
    EXPECT_EQ(address.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(ntohs(address.sin_port), 4000);
    // A name that no name service knows (the .test domain is reserved) fails with WSAEINVAL.
    WSASetLastError(0);
    // The last error was cleared above, so WSAEINVAL must come from this call.
    EXPECT_FALSE(PvkResolveAddress("zelk-no-such-host.test", 1, &address));
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(PvkMakePeerKey("127.0.0.1", 4000), "127.0.0.1:4000");
    // A null host leaves the part before the colon empty.
    EXPECT_EQ(PvkMakePeerKey(nullptr, 0), ":0");
}

TEST(PvkAddress, ConnectTimeTellsConnectedSocketsApart)
{
    EXPECT_EQ(PvkQueryConnectTime(INVALID_SOCKET), -1);
    EXPECT_EQ(PvkQueryConnectTime(0), -1);
    const SOCKET loose = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // A socket that was created but never connected counts as not connected.
    EXPECT_FALSE(PvkIsConnected(loose));

    ScriptedPeer peer;
    ASSERT_TRUE(peer.Start());
    const SOCKET connected = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address;
    ASSERT_TRUE(PvkResolveAddress("127.0.0.1", peer.GetPort(), &address));
    ASSERT_EQ(connect(connected, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_TRUE(PvkIsConnected(connected));
    // A fresh connection may report 0, so only a negative value means not connected.
    EXPECT_GE(PvkQueryConnectTime(connected), 0);
    closesocket(connected);
    closesocket(loose);
}
