#pragma once
// One peer of a socket: its receive side, its exchange state and its outgoing counters.
#include <windows.h>

#include <cstdint>

#include "net/PvkFrameReceiver.h"
#include "net/PvkLock.h"
#include "net/PvkRequest.h"

class CPvkSocket;

class PeerRecord : private IPvkFrameSink {
public:
    PeerRecord(CPvkSocket* socket, uint32_t maxPiece);
    ~PeerRecord();
    PeerRecord(const PeerRecord&) = delete;
    PeerRecord& operator=(const PeerRecord&) = delete;

    bool IsValid() const { return responseEvent != nullptr; }
    // Stores a decoded response with its sequence and wakes the waiting request.
    void StoreResponse(RequestRecord& response, uint32_t sequence);
    // Moves the stored response out when it answers sequence; otherwise the wake-up was for an
    // older request and is taken back. Under the stored-response lock, like StoreResponse, so
    // that no wake-up is lost.
    bool TakeResponse(uint32_t sequence, RequestRecord* response);

    volatile LONG closing = 0;            // above 0 refuses sends and requests
    HANDLE responseEvent;                 // manual reset
    CPvkFrameReceiver receiver;           // receive buffer, message and response reassembly
    volatile LONG messageSequence = 0;    // +1 before each message sent
    volatile long pieceSerial = 0;        // +1 for each frame sent
    volatile LONG sendBroken = 0;         // a frame went out in part: the stream is out of step

private:
    void OnMessageComplete(CPvkByteBuffer& message) override;
    void OnResponseComplete(CPvkByteBuffer& response, uint32_t sequence) override;
    bool CheckFrame(CPvkFrameReceiver& receiver, const uint8_t* frame) override;
    bool ProcessFrame(CPvkFrameReceiver& receiver, const uint8_t* frame) override;
    bool AppendPiece(CPvkFrameReceiver& receiver, CPvkByteBuffer& buffer, const FramePrefix& prefix,
                     const uint8_t* piece) override;

    CPvkSocket* m_socket;
    CPvkCriticalSection m_storedLock;
    RequestRecord m_stored{};
    uint32_t m_storedSequence = 0;
};
