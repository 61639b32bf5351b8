/*
 * Plays the server side of socket tests and collects what the client delivers. For a request, the
 * peer logs it, takes the next scripted step, and then answers, damages, delays or withholds the
 * reply. An empty script means a plain echo. A withheld reply is kept in members until a later
 * request that expects a response releases it.
 */
#include "SocketTestSupport.h"
#include "SocketEnvironment.h"
#include "tests/SocketData.h"

namespace {

// Runs during static initialization, so the environment is registered before the tests start;
// googletest then owns the object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new SocketEnvironment);

}  // namespace

void ScriptedPeer::OnRequest(const MessageContext& context, const RequestRecord& request)
{
    Step step{ReplyMode::kEcho, 0};
    {
        // The lock covers just the log and the script, and is released before a delayed reply
        // sleeps.
        CPvkAutoLock lock(&m_scriptLock);
        m_requests.push_back({context, request.head.id, Bytes(request.data, request.data + request.length)});
        if (!m_modes.empty()) {
            step = m_modes.front();
            m_modes.pop_front();
        }
    }
    // The step is already taken from the script here, so a request without a response uses one up
    // too.
    if (!context.responseExpected && step.mode != ReplyMode::kPushThenClose) return;
    if (m_holding) {
        // Now the client waits for this request: the held reply is a late one, never unasked.
        m_holding = false;
        Reply(m_heldSequence, Record(m_heldId, m_heldData));
    }
    Bytes data(request.data, request.data + request.length);
    RequestRecord reply = Record(request.head.id + 1, data);
    WireSendOptions options;
    // The options keep a pointer to this, so it is declared outside the switch to live until the
    // final Reply.
    const PvkCodecSettings otherKey{kTestKey, 256, PVK_CIPHER_AES, 0};
    switch (step.mode) {
    case ReplyMode::kSilent:
        return;
    case ReplyMode::kDelay:
        Sleep(step.delay);
        break;
    case ReplyMode::kDuplicate:
        options.duplicate = true;
        break;
    // For sequence 7 this answers 6 with "stale" first, then leaves the switch to send the real
    // reply to 7.
    case ReplyMode::kLowerFirst: {
        Bytes stale{'s', 't', 'a', 'l', 'e'};
        Reply(context.sequence - 1, Record(request.head.id + 1, stale));
        break;
    }
    case ReplyMode::kHold:
        m_holding = true;
        m_heldSequence = context.sequence;
        m_heldId = reply.head.id;
        m_heldData = data;
        return;
    case ReplyMode::kBadCrc:
        options.badCrc = true;
        break;
    case ReplyMode::kPieceGap:
        options.pieceGap = true;
        break;
    case ReplyMode::kWrongKey:
        options.codec = &otherKey;
        break;
    case ReplyMode::kPushThenClose:
        Push(reply);
        CloseConnection();
        return;
    case ReplyMode::kEcho:
        break;
    }
    Reply(context.sequence, reply, options);
}

std::vector<Delivery> Pump(size_t count, DWORD wait)
{
    std::vector<Delivery> deliveries;
    const ULONGLONG deadline = GetTickCount64() + wait;
    SocketData taken;
    while (deliveries.size() < count) {
        // The wait is one budget for the whole call: of 500 ms with 200 gone, 300 remain.
        // Comparing first keeps the unsigned difference from wrapping once the deadline has
        // passed. A timeout returns what was collected, possibly fewer than asked.
        const ULONGLONG now = GetTickCount64();
        if (!TakeSocketData(taken, now < deadline ? static_cast<DWORD>(deadline - now) : 0)) break;
        deliveries.push_back({taken.window, taken.context, taken.id, Bytes(taken.data.begin(), taken.data.end())});
    }
    return deliveries;
}
