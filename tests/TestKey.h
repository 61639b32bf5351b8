#pragma once
// The message key of the test configuration, shared by the client tests and the test game
// server they start. Not the key of any real server.
constexpr char kTestMessageKeyHex[] = "3c9e0f5a71d24b86a0e5c37f19b2d864";
// The hall key of the test configuration, shared by the client tests and the test hall.
constexpr char kTestHallKeyHex[] = "a41f6c0d8e2b57938c1d4e6fa05b7290";
// The key of the hall's allowed-domain list in the test configuration.
constexpr char kTestDomainListKeyHex[] = "5be1093fa2c47d6e81f03b9c4d2a6e17";
