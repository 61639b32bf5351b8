#include "net/PvkSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "SocketTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace {

constexpr uint32_t kRequestId = 201001;

class PvkSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.Start());
        Pump(100, 0);  // nothing left over from an earlier test
    }

    // One request with a reply expected; returns Transact's result.
    BOOL Request(CPvkSocket& on, const std::string& text, RequestRecord* response, BOOL* timedOut, DWORD wait = 2000,
                 uint32_t cipher = 0)
    {
        TestRequest request(kRequestId, text);
        const MessageContext context{0, 0, 1, 0, {0, 0}};
        return on.Transact(context, request.record, response, timedOut, wait, cipher, 0, TRUE, nullptr, 0);
    }

    static std::string Text(const RequestRecord& record)
    {
        return std::string(record.data, record.data + record.length);
    }

    ScriptedPeer peer;
    CPvkSocket socket{nullptr, 0, 0, 0, TRUE, PVK_MAX_PIECE};
};

// A socket whose sending can be cut short and whose worker can fail to set up.
class HookedSocket : public CPvkSocket {
public:
    HookedSocket() : CPvkSocket(nullptr, 0, 0, 0, TRUE, PVK_MAX_PIECE) {}
    ~HookedSocket() override
    {
        Close();
        CloseHandle(m_expected);
    }
    bool partialSend = false;
    bool noWindow = false;
    DWORD responseDelay = 0;    // a slow decode of every response
    using CPvkSocket::MarkPeersClosing;

    std::atomic<bool> holdNext{false};  // the next response completes only once a newer one is expected

    BOOL OnResponseComplete(const uint8_t* buffer, uint32_t size, uint32_t sequence, PeerRecord* peer) override
    {
        Sleep(responseDelay);
        const ULONGLONG deadline = GetTickCount64() + 5000;
        const bool hold = holdNext.exchange(false);
        while (hold && m_lastExpected <= sequence && GetTickCount64() < deadline)
            WaitForSingleObject(m_expected, 100);
        return CPvkSocket::OnResponseComplete(buffer, size, sequence, peer);
    }
    void ExpectResponse(uint32_t sequence, PeerRecord* peer) override
    {
        CPvkSocket::ExpectResponse(sequence, peer);
        m_lastExpected = sequence;
        SetEvent(m_expected);
    }

protected:
    uint32_t SendAll(const uint8_t* bytes, uint32_t size) override
    {
        if (!partialSend) return CPvkSocket::SendAll(bytes, size);
        partialSend = false;
        return CPvkSocket::SendAll(bytes, size / 2);
    }
    HWND CreateNotifyWindow() override { return noWindow ? nullptr : CPvkSocket::CreateNotifyWindow(); }
    BOOL OnGreeting(PeerRecord* peer) override
    {
        const BOOL greeting = CPvkSocket::OnGreeting(peer);
        if (afterGreeting) afterGreeting();
        return greeting;
    }

public:
    std::function<void()> afterGreeting;  // runs once the greeting's waiter is woken

private:
    std::atomic<uint32_t> m_lastExpected{0};
    HANDLE m_expected = CreateEventA(nullptr, FALSE, FALSE, nullptr);
};

}  // namespace

TEST_F(PvkSocketTest, GreetingComesFirstThenFramedRequests)
{
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    EXPECT_TRUE(socket.IsConnected());
    RequestRecord response{};
    BOOL timedOut = 7;
    ASSERT_TRUE(Request(socket, "version", &response, &timedOut));
    EXPECT_EQ(timedOut, FALSE);
    EXPECT_EQ(response.head.id, kRequestId + 1);
    EXPECT_EQ(Text(response), "version");
    PvkFreeRequestData(&response);

    // 25 bytes: the length 21 as a u32, then the text with its NUL; the request came after them.
    const auto greetings = peer.GetGreetings();
    ASSERT_EQ(greetings.size(), 1u);
    EXPECT_EQ(greetings[0], std::string("\x15\0\0\0", 4) + std::string(kHello, sizeof(kHello)));
    const auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].context.sequence, 1u);
    EXPECT_EQ(requests[0].context.responseExpected, 1u);
}

TEST_F(PvkSocketTest, PushArrivesOnceOnTheOwnerThreadWithItsContext)
{
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    ASSERT_TRUE(Pump(1, 100).empty());
    Bytes body{'p', 'u', 's', 'h'};
    ASSERT_TRUE(peer.Push(Record(211080, body)));
    const auto first = Pump(1, 3000);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].window, nullptr);  // a thread message
    EXPECT_EQ(first[0].id, 211080u);
    EXPECT_EQ(first[0].data, body);
    EXPECT_EQ(first[0].context.socket, static_cast<uint32_t>(socket.GetSocket()));
    EXPECT_EQ(first[0].context.sequence, 1u);
    EXPECT_EQ(first[0].context.objectId, socket.GetObjectId());
    EXPECT_NE(first[0].context.objectId, 0u);
    EXPECT_TRUE(Pump(1, 200).empty());
}

TEST_F(PvkSocketTest, ServerCloseAfterAPushDeliversThePushThenOneClosedNotice)
{
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    peer.Next(ReplyMode::kPushThenClose);
    TestRequest request(kRequestId, "bye");
    RequestRecord response{};
    BOOL timedOut = FALSE;
    ASSERT_TRUE(socket.Transact(MessageContext{}, request.record, &response, &timedOut, 0, 0, 0, TRUE, nullptr, 0));
    const auto deliveries = Pump(2, 3000);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_TRUE(Pump(1, 200).empty());
    EXPECT_EQ(deliveries[0].id, kRequestId + 1);
    EXPECT_EQ(deliveries[0].data, (Bytes{'b', 'y', 'e'}));
    EXPECT_EQ(deliveries[1].id, NTF_SOCKET_CLOSED);
    EXPECT_EQ(deliveries[1].context.objectId, socket.GetObjectId());
    EXPECT_EQ(deliveries[1].context.sequence, 0u);
    // The socket stays as it is until its owner closes it.
    EXPECT_NE(socket.GetSocket(), INVALID_SOCKET);
    socket.Close();
}

TEST_F(PvkSocketTest, BadFramesGiveOneErrorNoticeAndNothingElse)
{
    const struct {
        const char* name;
        WireSendOptions options;
    } cases[] = {{"bad CRC", {true, false, false, false, 0, nullptr}}, {"bad length", {false, true, false, false, 0, nullptr}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ConnectToPeer(socket, peer));
        Bytes body{'x'};
        ASSERT_TRUE(peer.Push(Record(5, body), c.options));
        ASSERT_TRUE(peer.Push(Record(6, body)));
        ASSERT_TRUE(peer.Push(Record(7, body), c.options));
        const auto deliveries = Pump(1, 3000);
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_TRUE(Pump(1, 200).empty());
        EXPECT_EQ(deliveries[0].id, NTF_SOCKET_ERROR);
        EXPECT_EQ(deliveries[0].context.objectId, socket.GetObjectId());
        socket.Close();
    }
}

TEST_F(PvkSocketTest, TransactOutcomes)
{
    RequestRecord response{};
    BOOL timedOut = 7;
    // Never started: no peer; the flag is not written.
    EXPECT_FALSE(Request(socket, "a", &response, &timedOut));
    EXPECT_EQ(timedOut, 7);

    HookedSocket closing;
    ASSERT_TRUE(ConnectToPeer(closing, peer));
    closing.MarkPeersClosing();
    EXPECT_FALSE(Request(closing, "a", &response, &timedOut));
    EXPECT_EQ(timedOut, 7);
    closing.Close();

    ASSERT_TRUE(ConnectToPeer(socket, peer));
    // Encoding fails for an unknown cipher method.
    EXPECT_FALSE(Request(socket, "a", &response, &timedOut, 2000, 0x200));
    EXPECT_EQ(timedOut, FALSE);

    // No reply within the wait.
    peer.Next(ReplyMode::kSilent);
    timedOut = 7;
    ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(Request(socket, "a", &response, &timedOut, 300));
    EXPECT_EQ(timedOut, TRUE);
    EXPECT_GE(GetTickCount64() - start, 250u);

    // A reply that cannot be decoded leaves the request to its time-out.
    peer.Next(ReplyMode::kWrongKey);
    EXPECT_FALSE(Request(socket, "a", &response, &timedOut, 300));
    EXPECT_EQ(timedOut, TRUE);

    // A reply.
    EXPECT_TRUE(Request(socket, "b", &response, &timedOut));
    EXPECT_EQ(timedOut, FALSE);
    EXPECT_EQ(Text(response), "b");
    PvkFreeRequestData(&response);

    // Sent without waiting: its frames say so, and the call returns at once.
    TestRequest request(kRequestId, "c");
    timedOut = 7;
    EXPECT_TRUE(socket.Transact(MessageContext{}, request.record, &response, &timedOut, 5000, 0, 0, TRUE, nullptr, 0));
    EXPECT_EQ(timedOut, FALSE);
    EXPECT_TRUE(Request(socket, "d", &response, &timedOut));  // the peer has seen "c" by now
    PvkFreeRequestData(&response);
    const auto requests = peer.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].data, Bytes{'c'});
    EXPECT_EQ(requests[requests.size() - 2].context.responseExpected, 0u);

    // Closed during the wait: the request ends promptly, as a time-out.
    peer.Next(ReplyMode::kSilent);
    const size_t sent = peer.Requests().size();
    std::thread closer([&] {
        // The peer has the request, so the client is waiting for its reply when the close comes.
        EXPECT_TRUE(WaitUntil([&] { return peer.Requests().size() > sent; }));
        socket.Close();
    });
    start = GetTickCount64();
    EXPECT_FALSE(Request(socket, "e", &response, &timedOut, 10000));
    EXPECT_EQ(timedOut, TRUE);
    EXPECT_LT(GetTickCount64() - start, 2000u);
    closer.join();
}

TEST_F(PvkSocketTest, LateRepliesNeverReachALaterRequest)
{
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    RequestRecord response{};
    BOOL timedOut = FALSE;
    // Late while a newer request waits: the older sequence is passed over.
    peer.Next(ReplyMode::kDelay, 400);
    EXPECT_FALSE(Request(socket, "one", &response, &timedOut, 100));
    EXPECT_TRUE(timedOut);
    ASSERT_TRUE(Request(socket, "two", &response, &timedOut));
    EXPECT_EQ(Text(response), "two");
    PvkFreeRequestData(&response);

    // A held reply that comes while the next request waits, and a reply to the sequence below
    // (already answered) first. Sent only once a newer request waits: a response while none is
    // expected is an error of the stream.
    peer.Next(ReplyMode::kHold);
    EXPECT_FALSE(Request(socket, "five", &response, &timedOut, 100));
    ASSERT_TRUE(Request(socket, "six", &response, &timedOut));
    EXPECT_EQ(Text(response), "six");
    PvkFreeRequestData(&response);
    peer.Next(ReplyMode::kLowerFirst);
    ASSERT_TRUE(Request(socket, "seven", &response, &timedOut));
    EXPECT_EQ(Text(response), "seven");
    PvkFreeRequestData(&response);
    EXPECT_TRUE(Pump(1, 100).empty());  // none of it was an error
}

TEST_F(PvkSocketTest, DamagedRepliesEndTheExchangeWithOneErrorNotice)
{
    const ReplyMode modes[] = {ReplyMode::kBadCrc, ReplyMode::kPieceGap};
    for (ReplyMode mode : modes) {
        ASSERT_TRUE(ConnectToPeer(socket, peer));
        peer.Next(mode);
        RequestRecord response{};
        BOOL timedOut = FALSE;
        EXPECT_FALSE(Request(socket, "a", &response, &timedOut, 300));
        EXPECT_TRUE(timedOut);
        const auto deliveries = Pump(1, 3000);
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_TRUE(Pump(1, 200).empty());
        EXPECT_EQ(deliveries[0].id, NTF_SOCKET_ERROR);
        socket.Close();
    }
}

TEST_F(PvkSocketTest, ConcurrentRequestsTakeTurnsAndEachGetsItsOwnReply)
{
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    std::vector<std::thread> threads;
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 15; ++i) {
                const std::string text = std::to_string(t) + "/" + std::to_string(i);
                RequestRecord response{};
                BOOL timedOut = FALSE;
                if (Request(socket, text, &response, &timedOut) && Text(response) == text) ++good[t];
                PvkFreeRequestData(&response);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(good, std::vector<int>(4, 15));
}

TEST_F(PvkSocketTest, AReplySentTwiceIsTakenOnceAndItsCopyIsAnError)
{
    // The copy arrives when nothing is expected any more.
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    peer.Next(ReplyMode::kDuplicate);
    RequestRecord response{};
    BOOL timedOut = FALSE;
    ASSERT_TRUE(Request(socket, "twice", &response, &timedOut));
    EXPECT_EQ(Text(response), "twice");
    PvkFreeRequestData(&response);
    const auto deliveries = Pump(1, 3000);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(Pump(1, 200).empty());
    EXPECT_EQ(deliveries[0].id, NTF_SOCKET_ERROR);
}

namespace {

// A loopback listener with a backlog of 1 on a port of the system's choice; INVALID_SOCKET when
// it cannot be set up.
SOCKET LoopbackListener(int* port)
{
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        closesocket(listener);
        return INVALID_SOCKET;
    }
    *port = ntohs(address.sin_port);
    return listener;
}

// A loopback port nothing listens on.
int FreePort()
{
    int port = 0;
    closesocket(LoopbackListener(&port));
    return port;
}

// Connects without blocking; true when the connection stood within wait ms.
bool ConnectsWithin(SOCKET handle, int port, long wait)
{
    u_long nonBlocking = 1;
    ioctlsocket(handle, FIONBIO, &nonBlocking);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(handle, &writable);
    timeval limit{0, wait * 1000};
    return select(0, nullptr, &writable, nullptr, &limit) == 1;
}

// Waits, taking nothing, until a delivery is in the calling thread's queue.
bool DataQueuedWithin(DWORD wait)
{
    const ULONGLONG deadline = GetTickCount64() + wait;
    MSG message;
    while (!PeekMessageA(&message, nullptr, WM_SOCKET_DATA, WM_SOCKET_DATA, PM_NOREMOVE)) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(5);
    }
    return true;
}

}  // namespace

TEST_F(PvkSocketTest, ConnectFailsFastWhenRefusedAndHonoursItsTimeout)
{
    ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(socket.Connect("127.0.0.1", FreePort(), 5, nullptr, GetCurrentThreadId(), 0, kHello, sizeof(kHello), 0, 0));
    EXPECT_LT(GetTickCount64() - start, 2000u);
    EXPECT_EQ(socket.GetSocket(), INVALID_SOCKET);
    EXPECT_EQ(socket.GetObjectId(), 0u);

    // A listener that never accepts: once its backlog is full, connections no longer stand.
    int port = 0;
    const SOCKET listener = LoopbackListener(&port);
    ASSERT_NE(listener, INVALID_SOCKET);
    std::vector<SOCKET> fillers;
    bool full = false;
    while (!full && fillers.size() < 16) {
        fillers.push_back(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        full = !ConnectsWithin(fillers.back(), port, 300);
    }
    ASSERT_TRUE(full);
    start = GetTickCount64();
    EXPECT_FALSE(socket.Connect("127.0.0.1", port, 1, nullptr, GetCurrentThreadId(), 0, kHello, sizeof(kHello), 0, 0));
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_GE(took, 900u);
    EXPECT_LT(took, 3000u);
    for (SOCKET filler : fillers) closesocket(filler);
    closesocket(listener);
}

TEST_F(PvkSocketTest, CloseIsHarmlessTwiceAndReconnectGivesANewObjectId)
{
    socket.Close();  // never started
    EXPECT_EQ(socket.GetSocket(), INVALID_SOCKET);
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    const uint32_t first = socket.GetObjectId();
    Bytes body{'o', 'l', 'd'};
    ASSERT_TRUE(peer.Push(Record(9, body)));
    ASSERT_TRUE(DataQueuedWithin(10000));  // the push is queued for the owner, not yet taken
    socket.Close();
    socket.Close();
    EXPECT_EQ(socket.GetObjectId(), 0u);
    EXPECT_EQ(socket.GetSocket(), INVALID_SOCKET);

    ASSERT_TRUE(ConnectToPeer(socket, peer));
    const uint32_t second = socket.GetObjectId();
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    // The notice still queued from the first connection carries the first id: never current.
    const auto deliveries = Pump(1, 1000);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].context.objectId, first);
    RequestRecord response{};
    BOOL timedOut = FALSE;
    EXPECT_TRUE(Request(socket, "again", &response, &timedOut));
    PvkFreeRequestData(&response);
    EXPECT_EQ(peer.GetConnections(), 2);
}

TEST_F(PvkSocketTest, AWindowOwnerGetsEachMessageAloneBeforeTheThread)
{
    const HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ConnectToPeer(socket, peer, window));
    Bytes body{'w'};
    ASSERT_TRUE(peer.Push(Record(3, body)));
    const auto deliveries = Pump(1, 3000);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(Pump(1, 200).empty());
    EXPECT_EQ(deliveries[0].window, window);
    socket.Close();
    DestroyWindow(window);
}

TEST_F(PvkSocketTest, APartlySentFrameBreaksTheConnectionWithOneNotice)
{
    HookedSocket hooked;
    ASSERT_TRUE(ConnectToPeer(hooked, peer));
    hooked.partialSend = true;
    RequestRecord response{};
    BOOL timedOut = FALSE;
    EXPECT_FALSE(Request(hooked, "half", &response, &timedOut));
    EXPECT_FALSE(timedOut);
    // Nothing more goes out on a stream that is out of step.
    EXPECT_FALSE(Request(hooked, "more", &response, &timedOut));
    const auto deliveries = Pump(1, 3000);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(Pump(1, 200).empty());
    EXPECT_EQ(deliveries[0].id, NTF_SOCKET_ERROR);
    EXPECT_TRUE(peer.Requests().empty());
    hooked.Close();
}

TEST_F(PvkSocketTest, StartFailsWhenTheWorkerCannotGetReady)
{
    HookedSocket hooked;
    hooked.noWindow = true;
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(ConnectToPeer(hooked, peer));
    EXPECT_LT(GetTickCount64() - start, 3000u);
    EXPECT_EQ(hooked.GetSocket(), INVALID_SOCKET);
}

TEST_F(PvkSocketTest, AStoredLateReplyIsNotTakenByTheNextRequest)
{
    // Late while nothing newer waits: it is taken in, but stored only once the next request
    // waits, and so before that request's own reply. The next request only takes its own.
    HookedSocket holding;
    holding.holdNext = true;
    ASSERT_TRUE(ConnectToPeer(holding, peer));
    RequestRecord response{};
    BOOL timedOut = FALSE;
    EXPECT_FALSE(Request(holding, "three", &response, &timedOut, 100));
    EXPECT_TRUE(timedOut);
    ASSERT_TRUE(Request(holding, "four", &response, &timedOut));
    EXPECT_EQ(Text(response), "four");
    PvkFreeRequestData(&response);
    EXPECT_TRUE(Pump(1, 100).empty());
    holding.Close();
}

TEST_F(PvkSocketTest, AResponseCompletedLateNeitherAnswersNorCancelsTheNextRequest)
{
    // The worker finishes the first response only after its request timed out and the next one
    // was sent: it must not be taken as the next one's answer, nor clear its expectation.
    HookedSocket slow;
    slow.responseDelay = 300;
    ASSERT_TRUE(ConnectToPeer(slow, peer));
    RequestRecord response{};
    BOOL timedOut = FALSE;
    EXPECT_FALSE(Request(slow, "first", &response, &timedOut, 100));
    EXPECT_TRUE(timedOut);
    ASSERT_TRUE(Request(slow, "second", &response, &timedOut, 3000));
    EXPECT_EQ(Text(response), "second");
    PvkFreeRequestData(&response);
    EXPECT_TRUE(Pump(1, 100).empty());
    slow.Close();
}

TEST_F(PvkSocketTest, WhenTheServerSpeaksFirstItsGreetingIsAwaitedAndThrownAway)
{
    // A bare server: it sends its greeting, then, as soon as the client has taken it, one pushed
    // message, which arrives while the greeting hook still runs.
    int port = 0;
    const SOCKET listener = LoopbackListener(&port);
    ASSERT_NE(listener, INVALID_SOCKET);
    Bytes body{'h', 'i'};
    volatile long serial = 0;
    const Bytes push = EncodeFrames(Record(77, body), AesCodec(), PVK_MAX_PIECE, FRAME_KIND_MESSAGE, 1, &serial);
    const HANDLE greetingTaken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const HANDLE pushSent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread server([&] {
        const SOCKET connection = accept(listener, nullptr, nullptr);
        send(connection, "WELCOME", 7, 0);
        if (WaitForSingleObject(greetingTaken, 10000) == WAIT_OBJECT_0)
            send(connection, reinterpret_cast<const char*>(push.data()), static_cast<int>(push.size()), 0);
        SetEvent(pushSent);
        WaitForSingleObject(done, 10000);
        closesocket(connection);
    });
    HookedSocket speaksSecond;
    speaksSecond.afterGreeting = [&] {
        SetEvent(greetingTaken);
        WaitForSingleObject(pushSent, 10000);
    };
    speaksSecond.ConfigureCodec(kTestKey, 128, PVK_CIPHER_AES, 0);
    EXPECT_TRUE(speaksSecond.Connect("127.0.0.1", port, 5, nullptr, GetCurrentThreadId(), 1, nullptr, 0, 10000, 0));
    const auto deliveries = Pump(1, 3000);
    SetEvent(done);
    server.join();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].id, 77u);
    speaksSecond.Close();
    closesocket(listener);
    for (HANDLE event : {greetingTaken, pushSent, done}) CloseHandle(event);
}

TEST_F(PvkSocketTest, AFloodOfPushesArrivesWholeAndInOrder)
{
    // Far more than one read event takes: the worker comes back for the rest.
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    const int count = 400;
    std::thread pusher([&] {
        for (int i = 0; i < count; ++i) {
            Bytes body = Pattern(3000, static_cast<uint8_t>(i));
            peer.Push(Record(1000 + i, body));
        }
    });
    const auto deliveries = Pump(count, 20000);
    pusher.join();
    ASSERT_EQ(deliveries.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(deliveries[i].id, static_cast<uint32_t>(1000 + i));
        EXPECT_EQ(deliveries[i].data, Pattern(3000, static_cast<uint8_t>(i))) << i;
    }
}
