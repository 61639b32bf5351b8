#pragma once
// Test configuration: the message key that the framework tests and the test game server share,
// and scratch settings files.
#include <windows.h>

#include <string>

// Not the key of any real server.
constexpr char kTestMessageKeyHex[] = "3c9e0f5a71d24b86a0e5c37f19b2d864";

// A fresh path in the temporary directory for a settings file of one test.
std::string ScratchIniPath(const char* name);
