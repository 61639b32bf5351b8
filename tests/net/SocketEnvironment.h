#pragma once
// Winsock and the framed socket's window class, as the application sets them up at start; a
// test program that opens sockets registers this once.
#include <gtest/gtest.h>
#include <winsock2.h>

#include "net/PvkSocketWindow.h"

class SocketEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        ASSERT_TRUE(PvkRegisterSocketWindowClass());
    }
    void TearDown() override
    {
        PvkUnregisterSocketWindowClass();
        WSACleanup();
    }
};
