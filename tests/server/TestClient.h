#pragma once
// A plain client of the test server over the wire code: greeting, awaited and send-only
// requests, pushed messages kept apart from responses.
#include "tools/server/WireChannel.h"

#include <deque>
#include <memory>

class CTestClient {
public:
    CTestClient();
    ~CTestClient();

    // Connects to 127.0.0.1:port and sends the greeting (the framework's unless given).
    bool Connect(int port, const void* greeting = nullptr, uint32_t greetingSize = 0);
    // Once connected: whether small writes go out at once (off, as a socket starts, by default).
    bool SetNoDelay(bool on) { return m_channel->SetNoDelay(on); }
    // Once connected: what it sends is compressed, as the client's messages are.
    void SetCompressed() { m_channel->SetCompressed(); }
    // Reads what arrives within timeoutMs and drops it (nothing can be read after); false once
    // the connection has ended.
    bool Discard(int timeoutMs) { return m_channel->Discard(timeoutMs); }
    // Sends an awaited request and waits for the response to its sequence; false on timeout,
    // close or a broken stream (result tells which).
    bool Request(uint32_t id, const void* body, uint32_t length, WireMessage& reply, int timeoutMs = 5000);
    uint32_t LastSequence() const { return m_lastSequence; }
    bool Post(uint32_t id, const void* body, uint32_t length);
    // The next pushed message, waiting at most timeoutMs.
    bool NextPush(WireMessage& push, int timeoutMs = 5000);
    WireReadResult LastResult() const { return m_result; }
    // Scripts the server's answer to the next request of one id.
    bool Script(const char* line);
    // Enters a table as the given user (a player, or a looker-on of the chair), under the name
    // when one is given; the reply code, 0 when no reply came.
    uint32_t Enter(int userId, int tableNo, int chairNo, bool lookerOn = false, const char* name = nullptr);

private:
    std::unique_ptr<CWireChannel> m_channel;
    std::deque<WireMessage> m_pushes;
    uint32_t m_lastSequence = 0;
    WireReadResult m_result = WireReadResult::kMessage;
};

// The key both sides use, as bytes.
const uint8_t* TestKey();
