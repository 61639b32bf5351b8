/*
 * Speaks the game server's wire protocol from a test, over a loopback TCP connection. Connect
 * opens the socket and hands it with the shared key to a channel that Request, Post and NextPush
 * then use, so it has to succeed before them. While Request waits for its response, messages the
 * server pushes go into a queue, which NextPush empties before it reads from the channel again.
 */
#include "TestClient.h"

#include "net/PvkHexKey.h"
#include "net/PvkTextField.h"
#include "rules/protocol/GameRequests.h"
#include "net/PvkFrame.h"
#include "tests/TestKey.h"
#include "tools/server/TestGameServer.h"

#include <cstring>
#include <string>

// The key is parsed on the first call and kept for the process. key has to be declared before
// parsed, whose initialiser fills it; the result is null when the hex text does not parse.
const uint8_t* TestKey()
{
    static GameKey key;
    static const bool parsed = ParseHexKey(kTestMessageKeyHex, key.bytes, GAME_KEY_SIZE);
    return parsed ? key.bytes : nullptr;
}

CTestClient::CTestClient()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

CTestClient::~CTestClient()
{
    // Members are destroyed after this body, so without the reset the channel would outlive
    // WSACleanup.
    m_channel.reset();
    WSACleanup();
}

bool CTestClient::Connect(int port, const void* greeting, uint32_t greetingSize)
{
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(s);
        return false;
    }
    m_channel = std::make_unique<CWireChannel>(s, TestKey());
    if (!greeting) return m_channel->SendGreeting(GAME_GREETING, GAME_GREETING_SIZE);
    return m_channel->SendGreeting(greeting, greetingSize);
}

bool CTestClient::Request(uint32_t id, const void* body, uint32_t length, WireMessage& reply, int timeoutMs)
{
    m_lastSequence = m_channel->NextSequence();
    // Announced before the send, so that the channel already knows the sequence when the response
    // arrives.
    m_channel->ExpectResponse(m_lastSequence);
    if (!m_channel->Send(FRAME_KIND_MESSAGE, m_lastSequence, true, id, body, length)) return false;
    const DWORD start = GetTickCount();
    for (;;) {
        // timeoutMs covers the whole wait, not a single read: with 5000 and a push after 2000 ms,
        // the next read gets 3000. The unsigned subtraction stays right when the tick count wraps.
        const int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        WireMessage message;
        m_result = m_channel->Read(message, left > 0 ? left : 0);
        if (m_result != WireReadResult::kMessage) return false;
        if (message.kind == FRAME_KIND_RESPONSE && message.sequence == m_lastSequence) {
            reply = std::move(message);
            return true;
        }
        if (message.kind == FRAME_KIND_MESSAGE) m_pushes.push_back(std::move(message));
    }
}

bool CTestClient::Post(uint32_t id, const void* body, uint32_t length)
{
    return m_channel->Send(FRAME_KIND_MESSAGE, m_channel->NextSequence(), false, id, body, length);
}

// A queued push is returned without a read, which leaves LastResult as it was.
bool CTestClient::NextPush(WireMessage& push, int timeoutMs)
{
    if (m_pushes.empty()) {
        WireMessage message;
        m_result = m_channel->Read(message, timeoutMs);
        if (m_result != WireReadResult::kMessage) return false;
        // With no response expected, any response frame would have broken the stream.
        m_pushes.push_back(std::move(message));
    }
    push = std::move(m_pushes.front());
    m_pushes.pop_front();
    return true;
}

bool CTestClient::Script(const char* line)
{
    WireMessage reply;
    // The added 1 sends the terminating zero as well.
    return Request(REQ_TEST_SCRIPT, line, static_cast<uint32_t>(std::strlen(line) + 1), reply) && reply.id == RC_OK;
}

uint32_t CTestClient::Enter(int userId, int tableNo, int chairNo, bool lookerOn, const char* name)
{
    EnterGameRecord record = {};
    record.userId = userId;
    record.tableNo = tableNo;
    record.chairNo = chairNo;
    record.isLookerOn = lookerOn ? 1 : 0;
    record.user.userId = userId;
    if (name) CopyTextToField(record.user.name, name);
    WireMessage reply;
    return Request(REQ_ENTER_GAME, &record, sizeof record, reply) ? reply.id : 0;
}
