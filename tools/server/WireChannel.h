#pragma once
// One blocking TCP connection that speaks the framed, encrypted messages: the greeting, then
// frames. The server runs one per client; tests use one as a plain client.
#include <winsock2.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "net/PvkByteBuffer.h"
#include "net/PvkCodecTypes.h"
#include "net/PvkFrameReceiver.h"
#include "net/PvkLock.h"

struct WireMessage {
    uint32_t kind = 0;  // FRAME_KIND_MESSAGE or FRAME_KIND_RESPONSE
    uint32_t sequence = 0;
    uint32_t responseExpected = 0;
    uint32_t id = 0;    // request id, reply code or notification id
    std::vector<uint8_t> data;
};

// The pieces of one encoded message: the same for every channel of one key, so a message to
// many is encoded once and framed for each of them.
using EncodedMessage = std::shared_ptr<const CPvkByteBuffer>;

// The codec of the channels of key: AES, no compression.
PvkCodecSettings WireCodec(const uint8_t* key);
// Encodes one message; null when it cannot be. Safe on any thread.
EncodedMessage EncodeWireMessage(const PvkCodecSettings& codec, uint32_t id, const void* data, uint32_t length);

enum class WireReadResult { kMessage, kTimeout, kClosed, kBroken };

class CWireChannel : private IPvkFrameSink {
public:
    // Takes the connected socket; the key bytes must outlive the channel.
    CWireChannel(SOCKET socket, const uint8_t* key);
    ~CWireChannel();
    CWireChannel(const CWireChannel&) = delete;
    CWireChannel& operator=(const CWireChannel&) = delete;

    // The greeting: a u32 length and that many bytes, with no frame.
    bool SendGreeting(const void* bytes, uint32_t size);
    bool ReadGreeting(std::vector<uint8_t>& bytes, uint32_t maxSize, int timeoutMs);

    // Encodes and frames one message and sends it, blocking; safe from several threads.
    bool Send(uint32_t kind, uint32_t sequence, bool responseExpected, uint32_t id, const void* data,
              uint32_t length);
    // Encodes one message as this channel sends it.
    EncodedMessage Encode(uint32_t id, const void* data, uint32_t length) const
    {
        return EncodeWireMessage(m_codec, id, data, length);
    }
    // Compresses what this channel sends from now on, as the client does (a test client's).
    void SetCompressed() { m_codec.compressMethod = PVK_COMPRESS_ZLIB; }
    // Frames an encoded message, appending its frames to out; each frame takes the next serial,
    // so frames must go out in the order they were built.
    bool Frame(const CPvkByteBuffer& pieces, uint32_t kind, uint32_t sequence, bool responseExpected,
               std::vector<uint8_t>& out);
    // Sends raw bytes as they are (for broken frames).
    bool SendRaw(const void* bytes, uint32_t size);
    // Switches the socket to non-blocking sends: SendUntil then waits in slices and gives up
    // once abandon is set (reads wait as before).
    bool SetNonBlocking();
    // Sends each write at once instead of holding a small one back until the peer has
    // acknowledged the last (which the peer may delay by some 40 ms).
    bool SetNoDelay(bool on);
    bool SendUntil(const void* bytes, uint32_t size, const volatile long& abandon);
    // A new sequence for a message this side starts.
    uint32_t NextSequence() { return static_cast<uint32_t>(InterlockedIncrement(&m_sequence)); }
    // Makes the response to sequence acceptable (frames of kind 2 are refused otherwise).
    void ExpectResponse(uint32_t sequence) { m_receiver.ExpectResponse(sequence); }

    // The next complete message, waiting at most timeoutMs (-1: no limit).
    WireReadResult Read(WireMessage& message, int timeoutMs);
    // Reads what arrives within timeoutMs and drops it unread, for a test client that reads
    // nothing more (Read cannot follow); false once the connection has ended.
    bool Discard(int timeoutMs);

    // Ends the connection; a reader blocked on it returns kClosed.
    void Shutdown();

private:
    void OnMessageComplete(CPvkByteBuffer& message) override;
    void OnResponseComplete(CPvkByteBuffer& response, uint32_t sequence) override;
    void Decode(CPvkByteBuffer& buffer, uint32_t kind);
    bool SendAll(const void* bytes, uint32_t size);
    bool ReceiveExact(void* bytes, uint32_t size, int timeoutMs);
    bool WaitReadable(int timeoutMs);

    SOCKET m_socket;
    PvkCodecSettings m_codec;
    CPvkFrameReceiver m_receiver;
    CPvkCriticalSection m_sendLock;
    volatile long m_serial = 0;
    volatile long m_sequence = 0;
    std::deque<WireMessage> m_ready;
    bool m_broken = false;
};
