// Sending frames and the request and response exchange of the socket.
#include "net/PvkByteBuffer.h"
#include "net/PvkFrame.h"
#include "net/PvkMessage.h"
#include "net/PvkPieces.h"
#include "net/PvkSocket.h"

uint32_t CPvkSocket::SendAll(const uint8_t* bytes, uint32_t size)
{
    uint32_t sent = 0;
    while (sent < size) {
        const int n = SendData(m_handle, bytes + sent, static_cast<int>(size - sent), nullptr, 0);
        if (n > 0) {
            sent += static_cast<uint32_t>(n);
            continue;
        }
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            const HANDLE events[] = {m_writeReadyEvent, m_exitEvent};
            if (WaitForMultipleObjects(2, events, FALSE, 1000) == WAIT_OBJECT_0) continue;
        }
        break;
    }
    return sent;
}

int CPvkSocket::SendData(SOCKET handle, const uint8_t* bytes, int length, const char*, int)
{
    return send(handle, reinterpret_cast<const char*>(bytes), length, 0);
}

BOOL CPvkSocket::SendRaw(const void* bytes, int length)
{
    if (m_handle == INVALID_SOCKET || length < 0 || (length > 0 && !bytes) || !IsConnected()) return FALSE;
    CPvkByteBuffer block;
    // The block is the length as four bytes in host order, then the data: 5 bytes of data make a
    // block of 9. Since length is a non-negative int, n + 4 cannot wrap.
    const uint32_t n = static_cast<uint32_t>(length);
    if (!block.Reserve(n + 4)) return FALSE;
    block.Append(&n, sizeof(n));
    block.Append(bytes, n);
    return SendAll(block.GetData(), block.GetSize()) == block.GetSize();
}

uint32_t CPvkSocket::SplitPieces(CPvkByteBuffer& message, CPvkByteBuffer& pieces, uint32_t maximum)
{
    return PvkSplitPieces(message, pieces, maximum);
}

BOOL CPvkSocket::SendFrame(const uint8_t* piece, uint32_t n, const FrameHead& head, BOOL withCrc, PeerRecord* peer)
{
    if (peer->sendBroken) return FALSE;
    CPvkByteBuffer frame;
    if (!PvkBuildFrame(head, piece, n, withCrc || m_alwaysCrc, frame)) return FALSE;
    const uint32_t sent = SendAll(frame.GetData(), frame.GetSize());
    if (sent == frame.GetSize()) return TRUE;
    if (sent > 0) {
        // The peer would read the next frame's bytes as the rest of this one: out of step for good.
        InterlockedExchange(&peer->sendBroken, 1);
        NotifyError();
    }
    return FALSE;
}

BOOL CPvkSocket::SendPieces(const CPvkByteBuffer& pieces, BOOL responseExpected, BOOL withCrc, const PeerPointer& peer,
                            uint32_t* sequence)
{
    if (!peer || peer->closing > 0 || peer->sendBroken || m_handle == INVALID_SOCKET || !IsConnected()) return FALSE;
    *sequence = static_cast<uint32_t>(InterlockedIncrement(&peer->messageSequence));
    if (responseExpected) ExpectResponse(*sequence, peer.get());
    FrameHead head{};
    head.kind = FRAME_KIND_MESSAGE;
    head.sequence = *sequence;
    head.responseExpected = responseExpected ? 1 : 0;
    return PvkForEachPiece(pieces, head, &peer->pieceSerial, m_maxPiece,
                           [&](const FrameHead& frameHead, const uint8_t* piece, uint32_t n) {
                               return SendFrame(piece, n, frameHead, withCrc, peer.get()) != FALSE;
                           });
}

void CPvkSocket::ExpectResponse(uint32_t sequence, PeerRecord* peer)
{
    CPvkAutoLock lock(&peer->receiver.GetResponseLock());
    peer->receiver.ExpectResponse(sequence);
    // Clears a signal left by an earlier response or by OnGreeting, which would otherwise wake the
    // new wait at once.
    ResetEvent(peer->responseEvent);
}

void CPvkSocket::GetExpectedResponse(uint32_t* sequence, uint32_t* lastPiece, PeerRecord* peer)
{
    peer->receiver.GetExpectedResponse(sequence, lastPiece);
}

BOOL CPvkSocket::OnResponseComplete(const uint8_t* buffer, uint32_t size, uint32_t sequence, PeerRecord* peer)
{
    MessageContext context;
    RequestRecord response;
    // Undecodable: the expectation stays and the waiting request runs into its time-out.
    if (!DecodeMessage(buffer, size, &context, &response)) return FALSE;
    peer->receiver.ClearExpectedResponse(sequence);
    peer->StoreResponse(response, sequence);
    return TRUE;
}

BOOL CPvkSocket::Transact(const MessageContext& context, const RequestRecord& request, RequestRecord* response,
                          BOOL* timedOut, DWORD wait, uint32_t cipherMethod, uint32_t compressMethod, BOOL withCrc,
                          const char* host, int port)
{
    CPvkAutoCounter running(&m_runningRequests);
    CPvkAutoLock exchange(&m_exchangeLock);
    PeerPointer peer = host || port ? FindPeer(host, port) : nullptr;
    if (!peer) peer = GetFirstPeer();
    if (!peer || peer->closing > 0) return FALSE;
    *timedOut = FALSE;

    PvkCodecSettings codec = m_codec;
    if (cipherMethod) codec.cipherMethod = cipherMethod;
    if (compressMethod) codec.compressMethod = compressMethod;
    CPvkByteBuffer message;
    CPvkByteBuffer pieces;
    if (!PvkEncodeRecord(request, codec, message) || SplitPieces(message, pieces, m_maxPiece) == 0) return FALSE;
    const BOOL waitForResponse = context.responseExpected == 1;
    uint32_t sequence = 0;
    if (!SendPieces(pieces, waitForResponse, withCrc, peer, &sequence)) return FALSE;
    if (!waitForResponse) return TRUE;

    // Only the response to this sequence counts; a wake-up by an older one waits on.
    const ULONGLONG deadline = GetTickCount64() + wait;
    const HANDLE events[] = {m_exitEvent, peer->responseEvent};
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (WaitForMultipleObjects(2, events, FALSE, left) != WAIT_OBJECT_0 + 1) break;
        if (peer->TakeResponse(sequence, response)) return TRUE;
    }
    *timedOut = TRUE;
    return FALSE;
}

// Waits on the same event that Transact uses, without taking the exchange lock. It is how a caller
// learns of the greeting that OnGreeting signals.
BOOL CPvkSocket::WaitPeerEvent(DWORD wait, const char* host, int port)
{
    PeerPointer peer = FindPeer(host, port);
    if (!peer) peer = GetFirstPeer();
    if (!peer || WaitForSingleObject(peer->responseEvent, wait) != WAIT_OBJECT_0) return FALSE;
    ResetEvent(peer->responseEvent);
    return TRUE;
}

// The result decides what OnReadReady does with the first bytes: TRUE discards them as the
// greeting, FALSE passes them to the receiver as ordinary stream data.
BOOL CPvkSocket::OnGreeting(PeerRecord* peer)
{
    if (m_greetingMode == 0) return FALSE;
    SetEvent(peer->responseEvent);
    return TRUE;
}
