#pragma once
// The message key of the test configuration, shared by the client tests and the test game
// server they start. Not the key of any real server.
constexpr char kTestMessageKeyHex[] = "3c9e0f5a71d24b86a0e5c37f19b2d864";
