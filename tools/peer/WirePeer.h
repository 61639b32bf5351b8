#pragma once
// The server side of the client's wire protocol on 127.0.0.1: listens, accepts one connection at
// a time, reads the client's greeting, receives and decodes its messages on a thread of its
// own, and sends responses and pushed messages, whole or damaged on purpose.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/PvkCodecTypes.h"
#include "net/PvkFrame.h"
#include "net/PvkFrameReceiver.h"
#include "net/PvkLock.h"
#include "net/PvkRequest.h"

// Damage and repetition of one outgoing message.
struct WireSendOptions {
    bool badCrc = false;        // the first frame's CRC does not match
    bool badLength = false;     // the first frame's length word is 56 (an empty piece)
    bool pieceGap = false;      // the first frame carries piece index 2
    bool duplicate = false;     // every frame goes out twice
    uint32_t sequence = 0;      // a pushed message's sequence (0: the peer's next one)
    const PvkCodecSettings* codec = nullptr;  // another codec for this message (a wrong key)
};

class CWirePeer : private IPvkFrameSink {
public:
    explicit CWirePeer(const PvkCodecSettings& codec, uint32_t maxPiece = PVK_MAX_PIECE);
    virtual ~CWirePeer();
    CWirePeer(const CWirePeer&) = delete;
    CWirePeer& operator=(const CWirePeer&) = delete;

    // Listens on 127.0.0.1 at a port of the system's choice and starts serving.
    bool Start(int backlog = SOMAXCONN);
    // Ends the connection and the listener and waits for the peer's thread.
    void Stop();
    int GetPort() const { return m_port; }

    // Any thread. The message is encoded with the peer's codec; false when it did not all go out.
    bool Reply(uint32_t sequence, const RequestRecord& record, const WireSendOptions& options = {});
    bool Push(const RequestRecord& record, const WireSendOptions& options = {});
    // Raw bytes, as they are.
    bool SendBytes(const void* bytes, uint32_t size);
    // Closes the current connection gracefully: what was sent still arrives.
    void CloseConnection();

    // The first bytes the client sent on each connection accepted so far: u32 length + hello.
    std::vector<std::string> GetGreetings();
    int GetConnections();

protected:
    // A decoded message of the client, on the peer's thread.
    virtual void OnRequest(const MessageContext& context, const RequestRecord& request) = 0;

private:
    static DWORD WINAPI ThreadProc(void* parameter);
    void Serve();
    void ServeConnection(SOCKET connection);
    bool ReadGreeting(SOCKET connection);
    bool Send(uint32_t kind, uint32_t sequence, const RequestRecord& record, const WireSendOptions& options);
    void OnMessageComplete(CPvkByteBuffer& message) override;
    void OnResponseComplete(CPvkByteBuffer&, uint32_t) override {}

    PvkCodecSettings m_codec;
    uint32_t m_maxPiece;
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    HANDLE m_thread = nullptr;
    HANDLE m_stop;
    CPvkCriticalSection m_lock;  // the connection, its counters and the greetings
    SOCKET m_connection = INVALID_SOCKET;
    volatile long m_serial = 0;
    uint32_t m_pushSequence = 0;
    std::vector<std::string> m_greetings;
};
