#pragma once
// Receive side of one peer's stream, socket-free: cuts frames out of the received bytes, tests
// their length and CRC, and reassembles pushed messages and the one response that a waiting
// request expects. The socket's worker feeds it; the owner's thread sets the expectation.
#include <cstdint>

#include "net/PvkByteBuffer.h"
#include "net/PvkFrame.h"
#include "net/PvkLock.h"
#include "net/PvkRequest.h"

class CPvkFrameReceiver;

// Takes the messages the receiver completes. Each buffer holds a MessageContext (socket,
// sequence, response flag, object id) followed by the pieces (u32 length + bytes each); the
// receiver empties it afterwards.
class IPvkFrameSink {
public:
    virtual void OnMessageComplete(CPvkByteBuffer& message) = 0;
    // The expectation of sequence stays, and further frames of it are ignored, until
    // CPvkFrameReceiver::ClearExpectedResponse(sequence).
    virtual void OnResponseComplete(CPvkByteBuffer& response, uint32_t sequence) = 0;

    // The steps of each frame, for a sink that makes them its own: by default the receiver's
    // length and CRC test, its reassembly rules, and its writing of one piece into a
    // reassembly buffer (the context first, for piece 1).
    virtual bool CheckFrame(CPvkFrameReceiver& receiver, const uint8_t* frame);
    virtual bool ProcessFrame(CPvkFrameReceiver& receiver, const uint8_t* frame);
    virtual bool AppendPiece(CPvkFrameReceiver& receiver, CPvkByteBuffer& buffer, const FramePrefix& prefix,
                             const uint8_t* piece);

protected:
    ~IPvkFrameSink() = default;
};

enum class PvkReceiveResult {
    kOk,        // every whole frame processed; the rest waits for more bytes
    kRejected,  // a frame was rejected: the stream is broken from now on (notify once)
    kBroken,    // the stream was already broken; the bytes were ignored
};

class CPvkFrameReceiver {
public:
    CPvkFrameReceiver(IPvkFrameSink* sink, uint32_t maxPiece);
    CPvkFrameReceiver(const CPvkFrameReceiver&) = delete;
    CPvkFrameReceiver& operator=(const CPvkFrameReceiver&) = delete;

    // Identity written into the context of every message reassembled from now on.
    void SetIdentity(uint32_t socket, uint32_t objectId);

    // Worker: stores the bytes and processes every whole frame they complete. There is no
    // resynchronisation after a rejected frame, so the stream is then marked broken.
    PvkReceiveResult Receive(const uint8_t* bytes, uint32_t count);
    bool IsBroken() const { return m_broken; }
    // Bytes held that do not yet make a whole frame.
    uint32_t GetPendingSize() const { return m_pending.GetSize(); }

    // The length and CRC test of one whole frame.
    bool CheckFrame(const uint8_t* frame) const;
    // The reassembly rules for one checked frame; false rejects it.
    bool ProcessFrame(const uint8_t* frame);
    // Appends the piece of a frame to a reassembly buffer; for piece 1 it first empties the
    // buffer and writes the context. False when the buffer cannot grow.
    bool WritePiece(CPvkByteBuffer& buffer, const FramePrefix& prefix, const uint8_t* piece) const;

    // Owner: the response to sequence is expected from now on (0 clears the expectation); any
    // partial response is thrown away.
    void ExpectResponse(uint32_t sequence);
    void GetExpectedResponse(uint32_t* sequence, uint32_t* lastPiece);
    // Clears the expectation only while it still names sequence; true when it did.
    bool ClearExpectedResponse(uint32_t sequence);
    // The lock that guards the expectation, for an owner that must change more under it.
    CPvkCriticalSection& GetResponseLock() { return m_responseLock; }

private:
    struct Reassembly {
        uint32_t sequence = 0;   // open message, or expected response; 0 = none
        uint32_t lastPiece = 0;  // index of the last piece appended
        uint32_t size = 0;       // piece bytes appended
        bool complete = false;   // the response was handed over; its frames are ignored
        CPvkByteBuffer buffer;
        void Close();
    };

    bool ProcessMessageFrame(const FramePrefix& prefix, const uint8_t* piece);
    bool ProcessResponseFrame(const FramePrefix& prefix, const uint8_t* piece);
    // Appends one piece through the sink; false beyond the ceiling or when the buffer cannot grow.
    bool AppendPiece(Reassembly& reassembly, const FramePrefix& prefix, const uint8_t* piece);

    IPvkFrameSink* m_sink;
    uint32_t m_maxPiece;
    uint32_t m_socket = 0;
    uint32_t m_objectId = 0;
    bool m_broken = false;
    CPvkByteBuffer m_pending;
    Reassembly m_message;
    CPvkCriticalSection m_responseLock;
    Reassembly m_response;
};
