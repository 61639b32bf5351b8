#pragma once
// The loopback peer of the socket tests and the owner side's message pump.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "WireTestSupport.h"
#include "net/PvkSocket.h"
#include "tools/peer/WirePeer.h"

// The framework's greeting: the text and its NUL, 21 bytes.
inline const char kHello[] = "Hello! Viza Riradud.";

// What the peer does with the next request.
enum class ReplyMode {
    kEcho,         // reply code = request id + 1, data = request data
    kSilent,       // no reply
    kDelay,        // echo after the delay
    kDuplicate,    // the reply's frames twice
    kLowerFirst,   // a reply to the sequence below first, then the echo
    kHold,         // keep the reply; it goes out when the next request has come, before its reply
    kBadCrc,
    kPieceGap,
    kWrongKey,     // a reply the client cannot decode
    kPushThenClose // a pushed message, then the peer closes
};

struct ReceivedRequest {
    MessageContext context;
    uint32_t id;
    Bytes data;
};

class ScriptedPeer : public CWirePeer {
public:
    ScriptedPeer() : CWirePeer(AesCodec()) {}
    ~ScriptedPeer() override { Stop(); }

    void Next(ReplyMode mode, DWORD delay = 0)
    {
        CPvkAutoLock lock(&m_scriptLock);
        m_modes.push_back({mode, delay});
    }
    std::vector<ReceivedRequest> Requests()
    {
        CPvkAutoLock lock(&m_scriptLock);
        return m_requests;
    }

protected:
    void OnRequest(const MessageContext& context, const RequestRecord& request) override;

private:
    struct Step {
        ReplyMode mode;
        DWORD delay;
    };
    CPvkCriticalSection m_scriptLock;
    std::deque<Step> m_modes;
    std::vector<ReceivedRequest> m_requests;
    bool m_holding = false;
    uint32_t m_heldSequence = 0;
    Bytes m_heldData;
    uint32_t m_heldId = 0;
};

// One WM_SOCKET_DATA the owner thread received.
struct Delivery {
    HWND window;
    MessageContext context;
    uint32_t id;
    Bytes data;
};

// Pumps the calling thread's queue for WM_SOCKET_DATA until count arrived or wait ms passed,
// and frees what the messages carried.
std::vector<Delivery> Pump(size_t count, DWORD wait);

// A request record with a body that the test keeps alive.
struct TestRequest {
    Bytes body;
    RequestRecord record{};
    TestRequest(uint32_t id, const std::string& text) : body(text.begin(), text.end()) { record = Record(id, body); }
};

// Connects a socket to the peer with the framework's settings and greeting.
inline BOOL ConnectToPeer(CPvkSocket& socket, ScriptedPeer& peer, HWND window = nullptr, int timeout = 5)
{
    socket.ConfigureCodec(kTestKey, 128, PVK_CIPHER_AES, 0);
    return socket.Connect("127.0.0.1", peer.GetPort(), timeout, window, GetCurrentThreadId(), 0, kHello, sizeof(kHello),
                          10000, 0);
}
