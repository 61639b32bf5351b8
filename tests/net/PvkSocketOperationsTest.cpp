// The socket's sending and receiving go through its own overridable operations.
#include "net/PvkSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "SocketTestSupport.h"
#include "net/PvkFrame.h"
#include "tests/support/WaitUntil.h"

namespace {

constexpr uint32_t kThreePieces = 2 * PVK_MAX_PIECE + 500;  // a body that needs three pieces

// Records what passes through each operation; the worker's records are read once it is idle.
class CountingSocket : public CPvkSocket {
public:
    CountingSocket() : CPvkSocket(nullptr, 0, 0, 0, TRUE, PVK_MAX_PIECE) {}
    ~CountingSocket() override { Close(); }

    uint32_t chunkSize = 4096;
    BOOL rejectFrames = FALSE;
    const char* bindHost = nullptr;  // bound before connecting when set
    int bindPort = 0;

    std::vector<uint32_t> splits;          // pieces per split
    std::vector<uint32_t> sentIndexes;     // piece index of each frame sent
    std::atomic<int> sends{0};
    std::atomic<int> checks{0};
    std::atomic<int> processed{0};
    std::vector<uint32_t> appendedIndexes;
    std::atomic<int> joins{0};
    std::atomic<uint32_t> received{0};     // the sum of what ReceiveData returned
    std::atomic<bool> otherChunkSize{false};

    uint32_t BytesReceived() const { return GetBytesReceived(); }
    void Expected(uint32_t* sequence, uint32_t* lastPiece)
    {
        GetExpectedResponse(sequence, lastPiece, GetFirstPeer().get());
    }
    using CPvkSocket::FindPeer;
    using CPvkSocket::SetPeer;

protected:
    uint32_t SplitPieces(CPvkByteBuffer& message, CPvkByteBuffer& pieces, uint32_t maximum) override
    {
        const uint32_t count = CPvkSocket::SplitPieces(message, pieces, maximum);
        splits.push_back(count);
        return count;
    }
    BOOL SendFrame(const uint8_t* piece, uint32_t n, const FrameHead& head, BOOL withCrc, PeerRecord* peer) override
    {
        sentIndexes.push_back(head.pieceIndex);
        return CPvkSocket::SendFrame(piece, n, head, withCrc, peer);
    }
    int SendData(SOCKET handle, const uint8_t* bytes, int length, const char* host, int port) override
    {
        ++sends;
        return CPvkSocket::SendData(handle, bytes, length, host, port);
    }
    BOOL CheckFrame(const uint8_t* frame, uint32_t length, PeerRecord* peer) override
    {
        ++checks;
        return !rejectFrames && CPvkSocket::CheckFrame(frame, length, peer);
    }
    BOOL ProcessFrame(const uint8_t* frame, uint32_t length, PeerRecord* peer) override
    {
        ++processed;
        return CPvkSocket::ProcessFrame(frame, length, peer);
    }
    BOOL AppendPiece(CPvkByteBuffer& buffer, const FramePrefix& prefix, const uint8_t* piece, PeerRecord* peer) override
    {
        appendedIndexes.push_back(prefix.head.pieceIndex);
        return CPvkSocket::AppendPiece(buffer, prefix, piece, peer);
    }
    uint32_t JoinPieces(const uint8_t* pieces, uint32_t size, CPvkByteBuffer& message, uint32_t maximum) override
    {
        ++joins;
        return CPvkSocket::JoinPieces(pieces, size, message, maximum);
    }
    uint32_t GetReceiveChunkSize() override { return chunkSize; }
    int ReceiveData(SOCKET handle, uint8_t* buffer, int size, char* host, int* port) override
    {
        if (static_cast<uint32_t>(size) != chunkSize) otherChunkSize = true;
        const int got = CPvkSocket::ReceiveData(handle, buffer, size, host, port);
        if (got > 0) received += static_cast<uint32_t>(got);
        return got;
    }
    BOOL ConnectSocket(const char* host, int port, int timeout, BOOL alreadyConnected) override
    {
        if (bindHost && !Bind(bindHost, bindPort)) return FALSE;
        return CPvkSocket::ConnectSocket(host, port, timeout, alreadyConnected);
    }
};

BOOL Request(CPvkSocket& socket, const Bytes& body, RequestRecord* response, DWORD wait = 3000)
{
    Bytes copy = body;
    BOOL timedOut = FALSE;
    return socket.Transact(MessageContext{0, 0, 1, 0, {0, 0}}, Record(201001, copy), response, &timedOut, wait, 0, 0,
                           TRUE, nullptr, 0);
}

class PvkSocketOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.Start());
        Pump(100, 0);
    }
    ScriptedPeer peer;
};

}  // namespace

TEST_F(PvkSocketOperations, FramesGoOutAndComeInThroughTheSocketsOwnSteps)
{
    CountingSocket socket;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    const int helloSends = socket.sends;
    EXPECT_GE(helloSends, 1);

    const Bytes body = Pattern(kThreePieces);
    RequestRecord response{};
    ASSERT_TRUE(Request(socket, body, &response));
    EXPECT_EQ(Bytes(response.data, response.data + response.length), body);
    PvkFreeRequestData(&response);
    EXPECT_EQ(socket.splits, std::vector<uint32_t>{3});
    EXPECT_EQ(socket.sentIndexes, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_GE(socket.sends - helloSends, 3);  // a send or more for each frame

    // The response's three frames and a pushed message's three: each tested, processed and
    // appended by the socket, and each message joined once.
    Bytes pushed = Pattern(kThreePieces, 7);
    ASSERT_TRUE(peer.Push(Record(211080, pushed)));
    const auto deliveries = Pump(1, 3000);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].data, pushed);
    EXPECT_EQ(socket.checks, 6);
    EXPECT_EQ(socket.processed, 6);
    EXPECT_EQ(socket.appendedIndexes, (std::vector<uint32_t>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(socket.joins, 2);
    EXPECT_EQ(socket.BytesReceived(), socket.received.load());
    EXPECT_GT(socket.BytesReceived(), 2 * kThreePieces);
    EXPECT_FALSE(socket.otherChunkSize);

    socket.Close();
    EXPECT_EQ(socket.BytesReceived(), 0u);
}

TEST_F(PvkSocketOperations, ARejectingCheckGivesOneErrorNoticeAndNoMessage)
{
    CountingSocket socket;
    socket.rejectFrames = TRUE;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    Bytes body{'x'};
    ASSERT_TRUE(peer.Push(Record(9, body)));
    const auto deliveries = Pump(1, 3000);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].id, NTF_SOCKET_ERROR);
    EXPECT_TRUE(Pump(1, 200).empty());
    EXPECT_EQ(socket.processed, 0);
}

TEST_F(PvkSocketOperations, ASmallReceiveChunkStillDeliversWholeMessages)
{
    CountingSocket socket;
    socket.chunkSize = 7;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    Bytes body = Pattern(300);
    ASSERT_TRUE(peer.Push(Record(5, body)));
    const auto deliveries = Pump(1, 3000);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].data, body);
    EXPECT_FALSE(socket.otherChunkSize);
    EXPECT_EQ(socket.BytesReceived(), socket.received.load());
}

TEST_F(PvkSocketOperations, TheExpectedResponseIsTheWaitingRequestsUntilItsReplyCame)
{
    CountingSocket socket;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    uint32_t sequence = 9;
    uint32_t lastPiece = 9;
    socket.Expected(&sequence, &lastPiece);
    EXPECT_EQ(sequence, 0u);
    EXPECT_EQ(lastPiece, 0u);

    peer.Next(ReplyMode::kSilent);
    RequestRecord response{};
    EXPECT_FALSE(Request(socket, Pattern(10), &response, 100));
    socket.Expected(&sequence, &lastPiece);
    EXPECT_EQ(sequence, 1u);  // the first message's
    EXPECT_EQ(lastPiece, 0u);

    ASSERT_TRUE(Request(socket, Pattern(10), &response));
    PvkFreeRequestData(&response);
    socket.Expected(&sequence, &lastPiece);
    EXPECT_EQ(sequence, 0u);
}

TEST_F(PvkSocketOperations, BindChoosesTheLocalAddressOfTheConnection)
{
    // A loopback port nothing uses at the moment.
    const SOCKET probe = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
    closesocket(probe);
    const int port = ntohs(address.sin_port);

    CountingSocket bound;
    bound.bindHost = "127.0.0.1";
    bound.bindPort = port;
    ASSERT_TRUE(ConnectToPeer(bound, peer));
    sockaddr_in local{};
    size = sizeof(local);
    ASSERT_EQ(getsockname(bound.GetSocket(), reinterpret_cast<sockaddr*>(&local), &size), 0);
    EXPECT_EQ(ntohs(local.sin_port), port);
    EXPECT_EQ(local.sin_addr.s_addr, htonl(INADDR_LOOPBACK));

    // An address that is not this machine's cannot be bound, and the connection does not start.
    CountingSocket foreign;
    foreign.bindHost = "192.0.2.1";
    EXPECT_FALSE(ConnectToPeer(foreign, peer));
    EXPECT_EQ(foreign.GetSocket(), INVALID_SOCKET);
}

TEST_F(PvkSocketOperations, SetPeerPutsARecordUnderItsKeyInPlaceOfTheOldOne)
{
    CountingSocket socket;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    const auto record = std::make_shared<PeerRecord>(&socket, PVK_MAX_PIECE);
    socket.SetPeer("10.0.0.1", 5, record);
    EXPECT_EQ(socket.FindPeer("10.0.0.1", 5), record);
    EXPECT_EQ(socket.FindPeer("10.0.0.1", 6), nullptr);
    const auto other = std::make_shared<PeerRecord>(&socket, PVK_MAX_PIECE);
    socket.SetPeer("10.0.0.1", 5, other);
    EXPECT_EQ(socket.FindPeer("10.0.0.1", 5), other);
    socket.Close();
    EXPECT_EQ(socket.FindPeer("10.0.0.1", 5), nullptr);
}
